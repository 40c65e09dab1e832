// Content that went missing or wrong after shipping (a deleted sound, a level whose region is
// not closed, a catalogue entry of the wrong shape, a level list naming a file that is not
// there): every problem is reported with the file it concerns, and the game still boots into
// its home scene and plays sounds, without the broken parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "game/data/DataTestSupport.h"
#include "game/robustness/RobustnessSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeletedSound = "audio/sfx/click.ogg";
constexpr const char* kOpenLevel = "levels/SPRUNKI/03.svg";
constexpr const char* kMissingLevel = "levels/SPRUNKI/99.svg";

using robustness::ReadAll;
using robustness::WriteAll;

// A copy of the shipped assets with the damage done to it; the asset root points at it while
// the test runs.
class BrokenContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shippedRoot = engine::FileSystem::AssetRoot();
        root = data.path() + "/assets";
        fs::copy(shippedRoot, root, fs::copy_options::recursive);

        ASSERT_TRUE(fs::remove(root + "/" + kDeletedSound));

        // The first closed region path loses its last line back to the start and its Z.
        const std::string level = root + "/" + kOpenLevel;
        std::string svg = ReadAll(level);
        const size_t regions = svg.find("id=\"regions\"");
        ASSERT_NE(regions, std::string::npos);
        const size_t z = svg.find(" Z\"", regions);
        ASSERT_NE(z, std::string::npos) << "the level has no closed region path";
        const size_t lastLine = svg.rfind(" L ", z);
        ASSERT_NE(lastLine, std::string::npos);
        svg.erase(lastLine, z + 2 - lastLine);
        WriteAll(level, svg);

        nlohmann::ordered_json catalogue =
            nlohmann::ordered_json::parse(ReadAll(root + "/catalogue.json"));
        auto& skins = catalogue["skins"]["skinContents"];
        ASSERT_GE(skins.size(), 3u);
        skins[2]["id"] = "two";
        brokenSkinName = skins[2]["name"].get<std::string>();
        for (auto& mode : catalogue["levelAssets"])
            if (mode["modeType"] == "SPRUNKI") {
                shippedSprunkiLevels = static_cast<int>(mode["levelsList"].size());
                mode["levelsList"].push_back({{"level", kMissingLevel}, {"description", "Gone"}});
            }
        ASSERT_GT(shippedSprunkiLevels, 3);
        WriteAll(root + "/catalogue.json", catalogue.dump(2));
        // One language loses a text the others have.
        nlohmann::ordered_json texts = nlohmann::ordered_json::parse(ReadAll(root + "/texts.json"));
        ASSERT_EQ(texts["texts"]["en"].erase("settings.title"), 1u);
        WriteAll(root + "/texts.json", texts.dump(2));
        engine::FileSystem::SetAssetRoot(root);
    }
    void TearDown() override { engine::FileSystem::SetAssetRoot(shippedRoot); }

    std::string File(const char* relative) const { return root + "/" + relative; }

    gametest::TempDataDir data;
    std::string shippedRoot, root, brokenSkinName;
    int shippedSprunkiLevels = 0;
};

bool Reported(const std::vector<game::ContentProblem>& problems, const std::string& path,
              const std::string& reasonPart) {
    for (const auto& p : problems)
        if (p.path == path && p.reason.find(reasonPart) != std::string::npos) return true;
    return false;
}

TEST_F(BrokenContentTest, ValidatorNamesEveryBrokenFileWithTheReason) {
    game::ContentReport report = game::ContentValidator::Validate(root);
    EXPECT_FALSE(report.Passed());
    std::ostringstream printed;
    game::ContentValidator::Print(report, printed);
    SCOPED_TRACE(printed.str());
    EXPECT_TRUE(Reported(report.errors, File(kOpenLevel), "is not closed"));
    EXPECT_TRUE(Reported(report.errors, File(kMissingLevel), ""));
    EXPECT_TRUE(Reported(report.errors, File(kDeletedSound), ""));
    EXPECT_TRUE(Reported(report.errors, File("texts.json"), "\"settings.title\" has no \"en\""));
    bool skinNamed = false;
    for (const auto& p : report.errors)
        skinNamed = skinNamed || (p.path.find("catalogue.json") != std::string::npos &&
                                  p.reason.find("skin") != std::string::npos);
    EXPECT_TRUE(skinNamed) << "the mistyped pen entry is not reported";
    EXPECT_NE(printed.str().find("error: " + File(kOpenLevel) + ": "), std::string::npos);
}

TEST_F(BrokenContentTest, CatalogueLeavesTheBrokenPartsOutAndLogsThem) {
    engine::LogCapture logs;
    auto catalogue = game::ContentCatalogue::Load(root);
    ASSERT_TRUE(catalogue && catalogue->Ok());
    EXPECT_EQ(catalogue->GetLevelCount(game::ModeType::SPRUNKI), shippedSprunkiLevels - 1)
        << "the open level and the missing one are left out, the rest stay";
    for (const char* f : {kOpenLevel, kMissingLevel}) {
        bool logged = false;
        for (const auto& e : logs.Entries())
            logged = logged || (e.level == engine::LogLevel::Error &&
                                e.text.find(File(f)) != std::string::npos);
        EXPECT_TRUE(logged) << "no error line names " << File(f);
    }
    for (const auto& skin : catalogue->skins->skinContents)
        EXPECT_NE(skin.name, brokenSkinName) << "the mistyped pen entry is skipped";
}

TEST_F(BrokenContentTest, GameBootsToHomeAndPlaysWithoutTheBrokenParts) {
    engine::LogCapture logs;
    robustness::GameRun run(data.path());
    ASSERT_TRUE(run.StartToHome());
    bool soundNamed = false;
    for (const auto& e : logs.Entries())
        soundNamed = soundNamed || (e.level != engine::LogLevel::Info &&
                                    e.text.find(File(kDeletedSound)) != std::string::npos);
    EXPECT_TRUE(soundNamed) << "no warning or error names the deleted sound";

    // The deleted clip is asked for, as a button tap would.
    auto* audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    audio->PlaySound(game::AudioType::CLICK);
    audio->PlaySound(game::AudioType::Complete);
    run.engine().RunFor(2.f, robustness::kDt);
    EXPECT_TRUE(robustness::GameRun::AtHome());
}

}  // namespace
