/*
 * Checks the sound catalogue: sound types convert between number and name, and the asset resolves
 * a type to a clip. The catalogue is filled by hand or read from JSON through a loader callback
 * that turns a path into a clip. InitDic has to run between filling the rows and asking for clips,
 * so the tests call it before their lookups. Trouble while reading is gathered in a list of
 * problems, while a failed lookup goes to the log.
 */
#include "game/Framework/Audio/AudioAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

using namespace game;
using Json = nlohmann::ordered_json;

TEST(AudioTypeTest, EveryValueHasItsNameAndNumber) {
    for (int v = 1; v <= 20; ++v) {
        auto t = AudioTypeFromValue(v);
        ASSERT_TRUE(t) << v;
        // Going to the name and back must give the same type, so two values sharing a name would
        // fail here.
        EXPECT_EQ(AudioTypeFromString(ToString(*t)), t);
    }
    EXPECT_FALSE(AudioTypeFromValue(0));
    EXPECT_EQ(static_cast<int>(AudioType::UnlockItem), 20);
    EXPECT_EQ(ToString(AudioType::BG_MUSIC), "BG_MUSIC");
}

TEST(AudioAssetTest, FirstRowOfATypeWinsAndLookupsLog) {
    auto a = engine::AudioClip::FromMemory({}, "a");  // not a sound: nullptr
    EXPECT_EQ(a, nullptr);
    AudioAsset asset;
    auto clipA = std::make_shared<engine::AudioClip>("a", "", engine::AudioFileInfo{},
                                                     std::vector<uint8_t>{});
    auto clipB = std::make_shared<engine::AudioClip>("b", "", engine::AudioFileInfo{},
                                                     std::vector<uint8_t>{});
    asset.audioDataSet = {{AudioType::CLICK, clipA}, {AudioType::CLICK, clipB}};
    asset.InitDic();
    EXPECT_EQ(asset.GetClip(AudioType::CLICK), clipA);
    engine::LogCapture log;
    EXPECT_EQ(asset.GetClip(AudioType::Stick), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing audio type :Stick"));
}

TEST(AudioAssetTest, ShippedCatalogueGivesEveryTypeAClip) {
    auto text = engine::FileSystem::ReadText(engine::FileSystem::AssetPath("catalogue.json"));
    ASSERT_TRUE(text) << "assets/catalogue.json must be readable";
    engine::AudioSystem::Init(true);
    std::vector<std::string> problems;
    auto asset = AudioAsset::FromJson(
        Json::parse(*text)["audio"],
        [](const std::string& path) {
            return engine::AudioClip::Load(engine::FileSystem::AssetPath(path));
        },
        &problems);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    asset->InitDic();
    for (int v = 1; v <= 20; ++v) {
        const AudioType t = *AudioTypeFromValue(v);
        EXPECT_NE(asset->GetClip(t), nullptr) << ToString(t);
    }
    EXPECT_NE(asset->GetRandomClip(AudioType::Praise), nullptr);
    EXPECT_NE(asset->GetRandomClip(AudioType::EndLine), nullptr);
}

TEST(AudioAssetTest, FromJsonSkipsUnknownRowsAndReportsClipsThatDidNotLoad) {
    const Json audio = Json::parse(R"({
        "audioDataSet": [
            {"audioType": "CLICK", "value": 2, "audioClip": "a.ogg"},
            {"audioType": "Bogus", "value": 99, "audioClip": "b.ogg"},
            {"value": 9, "audioClip": "missing.ogg"}
        ],
        "audioRandomAsset": [{"audioType": "EndLine", "value": 13, "audioClips": ["a.ogg", "x.ogg"]}]
    })");
    auto fake = std::make_shared<engine::AudioClip>("a", "", engine::AudioFileInfo{},
                                                    std::vector<uint8_t>{});
    std::vector<std::string> problems;
    auto asset = AudioAsset::FromJson(
        audio, [&](const std::string& p) { return p == "a.ogg" ? fake : nullptr; }, &problems);
    ASSERT_EQ(asset->audioDataSet.size(), 2u);
    EXPECT_EQ(asset->audioDataSet[1].audioType, AudioType::ClickUi) << "found by value";
    EXPECT_EQ(asset->audioDataSet[1].audioClipPath, "missing.ogg");
    ASSERT_EQ(asset->audioRandomAsset.size(), 1u);
    EXPECT_EQ(asset->audioRandomAsset[0].audioClips.size(), 2u);
    EXPECT_EQ(problems.size(), 3u);  // Bogus, missing.ogg, x.ogg
}
