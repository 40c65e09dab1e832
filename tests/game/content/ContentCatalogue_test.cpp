// The shipped catalogue as the game loads it, a broken level left out with an error line, and
// the content validator on the shipped pack and on broken copies of it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"

namespace fs = std::filesystem;
using game::ContentCatalogue;
using game::ModeType;

namespace {

// Loads the shipped assets through ContentCatalogue and runs ValidateContent on them, then does
// the same on temporary copies with something broken. Tests of the shipped pack read it in place;
// the others create an AssetCopy, change its files with Write or Replace, and only then load or
// validate. The two differ in strictness: loading leaves out a bad level and goes on, and gives
// empty assets for an unreadable catalogue, while validation answers with a nonzero result and
// names the path and the reason.
const std::string kShipped = std::string(COLORGAME_SOURCE_DIR) + "/assets";

// A copy of the shipped assets (the large font folder is linked, not copied) to break.
class AssetCopy {
  public:
    // mkdtemp creates the folder and writes its real name over the XXXXXX in the string itself, so
    // it needs the writable buffer that data() gives. If it fails, dir_ stays empty, which a test
    // can check through dir().
    AssetCopy() {
        std::string tmpl = (fs::temp_directory_path() / "colorgame_assets_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        for (const auto& entry : fs::directory_iterator(kShipped)) {
            const fs::path to = fs::path(dir_) / entry.path().filename();
            // The link leads back into the shipped folder, so nothing below fonts may be written
            // through a copy.
            if (entry.path().filename() == "fonts")
                fs::create_directory_symlink(entry.path(), to);
            else
                fs::copy(entry.path(), to, fs::copy_options::recursive);
        }
    }
    // remove_all deletes the fonts link without following it, so the shipped fonts stay. The
    // error_code form keeps a failed removal from throwing out of the destructor.
    ~AssetCopy() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }
    // Replaces the whole content. A new file is created if needed, but its folder must exist.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(Path(rel), std::ios::trunc) << text;
    }
    // A file that cannot be opened reads as an empty string, which Replace then reports as text
    // not found.
    std::string Read(const std::string& rel) const {
        std::ifstream in(Path(rel));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Changes only the first occurrence. If the text is missing the test fails and nothing is
    // written, so an edit to the shipped files cannot quietly turn a breakage into an intact copy.
    void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = Read(rel);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << rel;
        text.replace(at, from.size(), to);
        Write(rel, text);
    }

  private:
    std::string dir_;
};

TEST(ShippedCatalogue, LoadsEveryModeLevelPenAndPictureInCatalogueOrder) {
    // Has to exist before the load, so that the last check can search the lines written during it.
    engine::LogCapture log;
    auto cat = ContentCatalogue::Load(kShipped);
    ASSERT_TRUE(cat->Ok());
    // Turns each problem into a failure of its own, so one run lists them all.
    for (const auto& p : cat->Problems()) ADD_FAILURE() << p.path << ": " << p.reason;

    std::vector<ModeType> modes;
    for (const auto& m : cat->modes->ListModes) modes.push_back(m.modeType);
    EXPECT_EQ(modes, (std::vector<ModeType>{ModeType::RAINTBOW, ModeType::HUGGY, ModeType::SPRUNKI,
                                            ModeType::COMINGSOON}));
    EXPECT_EQ(cat->modes->ListModes[0].iconPath, "ui/modes/RAINTBOW.svg");
    for (ModeType m : {ModeType::RAINTBOW, ModeType::HUGGY, ModeType::SPRUNKI}) {
        ASSERT_GE(cat->GetLevelCount(m), 6) << game::ToString(m);
        const auto& level = cat->GetLevelAsset(m)->GetLevel(0);
        ASSERT_NE(level.definition, nullptr);
        EXPECT_GE(level.definition->Strokes().size(), 3u);
        EXPECT_GE(level.definition->Regions().size(), 3u);
        EXPECT_EQ(level.level.name, level.svgPath) << "templates are named after their file";
    }
    // This mode is in the list but has no levels to play, so zero is the right count here and not
    // a loading error.
    EXPECT_EQ(cat->GetLevelCount(ModeType::COMINGSOON), 0);
    EXPECT_EQ(cat->GetLevelAsset(ModeType::RAINTBOW)->GetLevel(0).description, "Happy Sun");

    EXPECT_GE(cat->skins->skinContents.size(), 9u);
    EXPECT_TRUE(cat->skins->skinContents[0].isUnlocked);
    EXPECT_EQ(cat->paintingPictures->Contents.size(), 6u);
    EXPECT_EQ(cat->paintingPictures->Contents[0].layerIds.size(), 6u);
    EXPECT_FALSE(cat->congrats->paths.empty());
    EXPECT_FALSE(cat->inGame->colorActive.empty());
    EXPECT_TRUE(cat->Section("audio").is_object());
    EXPECT_TRUE(cat->Section("nothing").is_null());

    auto assets = cat->Assets();
    ASSERT_EQ(assets.size(), 5u);
    // These compare pointers: the list must hold the catalogue's own objects, in this order, and
    // not copies.
    EXPECT_EQ(assets[0], cat->modes);
    EXPECT_EQ(assets[1], cat->skins);
    EXPECT_EQ(assets[2], cat->paintingPictures);
    EXPECT_EQ(assets[3], cat->congrats);
    EXPECT_EQ(assets[4], cat->inGame);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "levels/"));
}

// The palette's tutorial hand points at the first colour on a first visit: in the first level
// a new player meets (level number 1 of the first mode) that colour is the correct one.
TEST(ShippedCatalogue, TheFirstLevelPlayedOffersTheCorrectColourFirst) {
    auto cat = ContentCatalogue::Load(kShipped);
    ASSERT_TRUE(cat->Ok());
    const ModeType first = cat->modes->ListModes[0].modeType;
    // The level number serves directly as the index, so number 1 is the second entry of the list.
    const auto& level = cat->GetLevelAsset(first)->GetLevel(1);
    ASSERT_NE(level.definition, nullptr);
    for (const auto& r : level.definition->Regions()) {
        // Calling front() on an empty palette is undefined, so emptiness is ruled out first.
        ASSERT_FALSE(r.palette.empty()) << r.id;
        EXPECT_EQ(r.palette.front(), r.correctColor) << level.svgPath << " region " << r.id;
    }
}

TEST(ShippedCatalogue, SpritesAndClipsComeFromTheResolvers) {
    game::ContentLoadOptions options;
    std::vector<game::SpriteRequest> asked;
    // Records each request and returns a new blank sprite, so a sprite found in the catalogue must
    // have come from here. The list is captured by reference and has to outlive the calls.
    options.sprites = [&](const game::SpriteRequest& r) {
        asked.push_back(r);
        return std::make_shared<engine::Sprite>();
    };
    auto cat = ContentCatalogue::Load(kShipped, options);
    const auto& level = cat->GetLevelAsset(ModeType::HUGGY)->GetLevel(1);
    EXPECT_NE(level.spriteReview, nullptr);
    EXPECT_NE(level.spriteSketch, nullptr);
    EXPECT_NE(cat->skins->skinContents[0].penAsset.progress, nullptr);
    bool sketchAsked = false;
    // One request among all must ask for the level's own SVG, restricted to the element "strokes",
    // at the level's world width. The three conditions have to hold for the same request.
    for (const auto& r : asked)
        sketchAsked |= r.path == kShipped + "/" + level.svgPath && r.elementId == "strokes" &&
                       r.worldWidth == game::kLevelWorldWidth;
    EXPECT_TRUE(sketchAsked);
    EXPECT_EQ(level.sound, nullptr) << "no clip resolver given";
}

TEST(BrokenContent, ABrokenLevelIsSkippedWithAnErrorLine) {
    AssetCopy copy;
    ASSERT_FALSE(copy.dir().empty());
    // The text stops with its elements still open, so it fails as XML before any region can be
    // examined.
    copy.Write("levels/HUGGY/02.svg", "<svg viewBox=\"0 0 1000 1000\"><g id=\"regions\">");
    engine::LogCapture log;
    auto cat = ContentCatalogue::Load(copy.dir());
    // One of HUGGY's six levels is gone, while RAINTBOW keeps all of its six.
    EXPECT_EQ(cat->GetLevelCount(ModeType::HUGGY), 5);
    EXPECT_EQ(cat->GetLevelCount(ModeType::RAINTBOW), 6);
    bool logged = false;
    // Comparing find with 0 requires the line to start with the full path of the file, followed by
    // the reason.
    for (const auto& e : log.Entries())
        logged |= e.level == engine::LogLevel::Error &&
                  e.text.find(copy.Path("levels/HUGGY/02.svg") + ": level skipped: XML error") == 0;
    EXPECT_TRUE(logged);
}

TEST(BrokenContent, UnreadableCatalogueGivesEmptyAssetsNotACrash) {
    AssetCopy copy;
    copy.Write("catalogue.json", "{\"modes\": [");
    game::ContentLoadOptions quiet;
    quiet.logProblems = false;
    auto cat = ContentCatalogue::Load(copy.dir(), quiet);
    EXPECT_FALSE(cat->Ok());
    // The assets exist but are empty, so a caller can loop over them without a null check. The
    // level asset of a mode is different: it is null.
    ASSERT_NE(cat->modes, nullptr);
    EXPECT_TRUE(cat->modes->ListModes.empty());
    EXPECT_TRUE(cat->skins->skinContents.empty());
    EXPECT_EQ(cat->GetLevelAsset(ModeType::RAINTBOW), nullptr);
}

TEST(ContentValidation, ShippedPackPasses) {
    std::ostringstream out;
    EXPECT_EQ(game::ValidateContent(kShipped, out), 0) << out.str();
    EXPECT_NE(out.str().find("content OK"), std::string::npos) << out.str();
}

// One text edit on a copied file: the first `from` becomes `to`. The match is literal, so a row
// depends on the exact spelling and spacing in the shipped file.
struct Breakage {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* reported;  // expected in the output, after the file's path
};

class ContentValidationFails : public ::testing::TestWithParam<Breakage> {};

// Checks the row's own message and, separately, that an error line begins its path with the copy's
// folder. The result only has to be nonzero, because one edit may cause more than one error.
TEST_P(ContentValidationFails, WithThePathAndTheReason) {
    const Breakage& b = GetParam();
    AssetCopy copy;
    copy.Replace(b.file, b.from, b.to);
    std::ostringstream out;
    EXPECT_NE(game::ValidateContent(copy.dir(), out), 0);
    EXPECT_NE(out.str().find(b.reported), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("error: " + copy.dir()), std::string::npos) << out.str();
}

// Each row breaks one thing. RegionCrossesItself puts a distant point between two neighbouring
// ones, so the edges cross. FillNotInPalette moves the old colours into a data-was attribute,
// which keeps the XML well formed with a single data-palette. The function at the end makes the
// row's name part of the test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentValidationFails,
    ::testing::Values(
        Breakage{"RegionCrossesItself", "levels/RAINTBOW/01.svg", "points=\"430,100 493.4,193.3",
                 "points=\"430,100 760,430 493.4,193.3",
                 "levels/RAINTBOW/01.svg: level skipped: region 1 (id \"r1\") is not a simple"},
        Breakage{
            "FillNotInPalette", "levels/SPRUNKI/03.svg", "data-palette=\"",
            "data-palette=\"#000001\" data-was=\"",
            "levels/SPRUNKI/03.svg: level skipped: region 1 (id \"r1\"): data-palette \"#000001\" "
            "does not contain its fill"},
        Breakage{"MissingReferencedFile", "catalogue.json", "\"ui/modes/HUGGY.svg\"",
                 "\"ui/modes/HUGGY_missing.svg\"",
                 "HUGGY_missing.svg: named by modes[1].spriteIcon"},
        Breakage{"LevelFileMissing", "catalogue.json", "\"levels/SPRUNKI/02.svg\"",
                 "\"levels/SPRUNKI/none.svg\"", "levels/SPRUNKI/none.svg"},
        Breakage{"UnknownMode", "catalogue.json", "\"modeType\": \"HUGGY\"",
                 "\"modeType\": \"HUGGI\"", "unknown modeType \"HUGGI\""},
        Breakage{"AlbumLayerCount", "catalogue.json", "\"layers\": 6", "\"layers\": 5",
                 "layer groups, the catalogue says 5"},
        Breakage{"AlbumLayerColour", "album/01.svg", "data-color=\"#5BC0EB\"",
                 "data-color=\"#5BC0EC\"",
                 "album/01.svg: layer \"layer1\" data-color \"#5BC0EC\" differs from the fill of "
                 "its regions"},
        Breakage{"AlbumLayerWithoutColour", "album/01.svg", "data-color=\"#5BC0EB\"", "",
                 "album/01.svg: layer \"layer1\" has no data-color"},
        Breakage{"AlbumLayerNotClosed", "album/01.svg", "L 1000 1000 Z\"", "L 1000 1000\"",
                 "album/01.svg: layer \"layer3\" has no closed region to paint"},
        Breakage{"AlbumWithoutOutline", "album/01.svg", "<g id=\"outline\">", "<g id=\"lineart\">",
                 "album/01.svg: has no \"outline\" group (the line art drawn over the layers)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentValidation, EveryModeNeedsTwoUsableLevels) {
    AssetCopy copy;
    // Leave SPRUNKI with a single level by pointing every other entry at a broken file.
    copy.Write("levels/SPRUNKI/broken.svg", "not svg");
    std::string cat = copy.Read("catalogue.json");
    // Redirects entries 02 to 06 and leaves 01, so one usable level remains. All edits are made in
    // memory and written once after the loop.
    for (int n = 2; n <= 6; ++n) {
        const std::string from = "\"levels/SPRUNKI/0" + std::to_string(n) + ".svg\"";
        auto at = cat.find(from);
        // Passing npos on to replace would throw, so a missing entry ends the test here.
        ASSERT_NE(at, std::string::npos);
        cat.replace(at, from.size(), "\"levels/SPRUNKI/broken.svg\"");
    }
    copy.Write("catalogue.json", cat);
    std::ostringstream out;
    EXPECT_EQ(game::ValidateContent(copy.dir(), out), 1);
    EXPECT_NE(out.str().find("mode SPRUNKI has 1 usable level(s), needs at least 2"),
              std::string::npos)
        << out.str();
}

}  // namespace
