// Content made to hurt: one table of damages done to a copy of the shipped assets, each a file
// that a careless loader would crash on, hang on, or read from outside the assets folder.
// For every case the validator names the file with the reason (so "content OK" never hides a
// file the game refuses), the game's own loader refuses the same file, and loading the whole
// catalogue returns (no hang, no crash) without the damaged part.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/data/DataTestSupport.h"
#include "game/robustness/RobustnessSupport.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// These paths are relative to the assets root and must exist in the shipped assets: the cases
// overwrite, cut or copy these files, so a renamed asset has to be renamed here too.
constexpr const char* kLevel = "levels/SPRUNKI/03.svg";
constexpr const char* kIcon = "ui/modes/RAINTBOW.svg";
constexpr const char* kSound = "audio/sfx/click.ogg";
constexpr const char* kMusic = "audio/music/music_play.ogg";  // 13 audio pages
constexpr const char* kFrame = "ui/tutorial/paint_01.png";

using robustness::ReadAll;
using robustness::WriteAll;

// A copy of the shipped assets in `root`, and a folder beside it that is outside them.
struct Assets {
    // The struct only holds the two paths. Whoever fills it must copy the assets to root and
    // create outside next to it before a damage runs. The boot test initialises by position, so
    // the order of the fields matters.
    std::string root, outside;
    // Plain joining without normalising, so any ".." stays in the result. The cases rely on this
    // because the reported path is compared as an exact string.
    std::string File(const std::string& relative) const { return root + "/" + relative; }
    Json Catalogue() const { return Json::parse(ReadAll(File("catalogue.json"))); }
    void SetCatalogue(const Json& j) const { WriteAll(File("catalogue.json"), j.dump(1)); }
    // Entry `index` of SPRUNKI's level list.
    void SetLevelEntry(size_t index, const std::string& member, const std::string& value) const {
        // The catalogue is read afresh and written back on each call, so several damages add up in
        // one copy. If no mode is called SPRUNKI, the entries stay as they were and nothing
        // signals it.
        Json j = Catalogue();
        for (auto& mode : j["levelAssets"])
            if (mode["modeType"] == "SPRUNKI") mode["levelsList"][index][member] = value;
        SetCatalogue(j);
    }
    // A playable level file outside the assets folder.
    std::string OutsideLevel() const {
        const std::string path = outside + "/outside.svg";
        // Needs the level file still in place, so a case that removes it must call this first.
        // Because the copy is a playable level, its location is the only ground for refusing it.
        fs::copy_file(File(kLevel), path, fs::copy_options::overwrite_existing);
        return path;
    }
};

// Builds an SVG whose text is a single entity reference. The external form points at a local file.
// The other defines l0 as "lol" and each of l1 to l9 as ten of the one before, so under a kilobyte
// of input expands to 10^9 times "lol", about 3 GB.
std::string Entities(bool external) {
    std::string dtd;
    if (external) {
        dtd = "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">";
    } else {
        dtd = "<!ENTITY l0 \"lol\">";
        for (int i = 1; i <= 9; ++i) {
            dtd += "<!ENTITY l" + std::to_string(i) + " \"";
            for (int k = 0; k < 10; ++k) dtd += "&l" + std::to_string(i - 1) + ";";
            dtd += "\">";
        }
    }
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [" + dtd +
           "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
           "<text x=\"0\" y=\"20\">" +
           (external ? "&xxe;" : "&l9;") + "</text><rect width=\"50\" height=\"50\"/></svg>\n";
}

// A rounded frame stroked 2.2e14 wide, or (`scale` set) stroked 2 wide and scaled by it.
std::string WideStroke(const std::string& scale) {
    // In the scaled form the numbers in the file look harmless and only their product is huge:
    // under scale(1e14) the circle lands at (200, 200) with radius 100, inside the view box, while
    // its stroke of 2 becomes 2e14. A check of the bare stroke-width attribute would miss it.
    const std::string frame = scale.empty()
                                  ? R"(<rect width="379" height="494" rx="48" stroke="#222222"
            stroke-width="222222222222222.228"/>)"
                                  : R"(<g transform=")" + scale + R"("><circle cx="2e-12" cy="2e-12"
            r="1e-12" stroke="#222222" stroke-width="2"/></g>)";
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 520">)" + frame + "</svg>";
}

// A PNG signature and IHDR chunk claiming `w` x `h`, followed by nothing.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The explicit lengths, here and for the five bytes below, set the size of the string. The
    // five bytes contain NULs, at the first of which a string built from the pointer alone would
    // end.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends the value with its highest byte first, as PNG requires; the cast keeps the low eight
    // bits of each shift. 100000 is 0x000186A0 and gives the bytes 00 01 86 A0.
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
    };
    // The chunk length counts the data only, not the type or the CRC: 4 bytes of width, 4 of
    // height and 5 of format fields make 13.
    be32(13);
    s += "IHDR";
    be32(w);
    be32(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);  // CRC, not checked before the size
    return s;
}

// Whether the game's catalogue lists a SPRUNKI level whose file path contains `part`.
bool GameListsLevel(const Assets& a, const std::string& part) {
    // Matching a fragment keeps the check independent of how the catalogue writes the full path.
    // The fragment must not occur in the path of an undamaged level, or the case would fail for
    // the wrong reason.
    auto cat = game::ContentCatalogue::Load(a.root);
    for (const auto& l : cat->GetLevelAsset(game::ModeType::SPRUNKI)->levelsList)
        if (l.svgPath.find(part) != std::string::npos) return true;
    return false;
}

// Goes to the loader directly, past the catalogue, so the file itself has to be refused. For the
// FIFO, returning at all is part of the check: a plain open for reading waits until a writer
// appears.
bool GameLevelLoads(const std::string& path) {
    return game::LevelDefinition::Load(path).ok();
}
bool GameSpriteLoads(const std::string& path) {
    // Without this a sprite cached by an earlier load could stand in for the damaged file.
    engine::SpriteLoader::ClearCache();
    // The length test comes first because on a shorter path the subtraction would wrap round and
    // compare would throw.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return png ? engine::SpriteLoader::FromPng(path) != nullptr
               : engine::SpriteLoader::FromSvg(path, 64, 100.f) != nullptr;
}

struct Hostile {
    // Also used as the test's name, so it must be unique and made of letters and digits only, as
    // GoogleTest demands.
    const char* name;
    // Damages the copy; returns the path the report must name.
    std::function<std::string(const Assets&)> damage;
    const char* reason;  // part of the reported reason
    // True when the game's own loader uses the file anyway (the case fails then).
    std::function<bool(const Assets&, const std::string& reported)> gameUses;
};

// The tests refer to rows by index, and the boot test has some indices written out. Add new rows
// at the end, or adjust that list when a row is inserted or moved.
const std::vector<Hostile>& Cases() {
    static const std::vector<Hostile> table = {
        {"CatalogueNested100000Deep",
         [](const Assets& a) {
             // The brackets balance, so depth is the only thing wrong with the text. A parser that
             // recurses once per level could run out of stack here.
             WriteAll(a.File("catalogue.json"),
                      "{\"modes\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
             return a.File("catalogue.json");
         },
         "nests deeper than 64 levels",
         [](const Assets& a, auto&) { return game::ContentCatalogue::Load(a.root)->Ok(); }},
        {"LevelIsAFifo",
         [](const Assets& a) {
             // The regular file has to go first, since mkfifo fails when the path already exists.
             fs::remove(a.File(kLevel));
             EXPECT_EQ(::mkfifo(a.File(kLevel).c_str(), 0644), 0);
             return a.File(kLevel);
         },
         "", [](auto&, const std::string& p) { return GameLevelLoads(p); }},
        {"LevelIsADirectory",
         [](const Assets& a) {
             fs::remove(a.File(kLevel));
             // A directory passes a plain existence test, and on Linux it can even be opened for
             // reading; only the read fails.
             fs::create_directory(a.File(kLevel));
             return a.File(kLevel);
         },
         "", [](auto&, const std::string& p) { return GameLevelLoads(p); }},
        {"LevelPathClimbsOut",
         [](const Assets& a) {
             const std::string outside = a.OutsideLevel();
             const std::string rel =
                 "../" + fs::path(a.outside).filename().string() + "/outside.svg";
             // From the root, levels/../../ goes into levels, back to the root and then one folder
             // above it, which ends at elsewhere/outside.svg. The path begins with a real assets
             // folder, so checking how it starts is not enough.
             a.SetLevelEntry(0, "level", "levels/../../" + rel.substr(3));
             return a.File("levels/../../" + rel.substr(3));
         },
         "outside the assets folder",
         [](const Assets& a, auto&) { return GameListsLevel(a, "outside"); }},
        {"LevelPathToEtcPasswd",
         [](const Assets& a) {
             // At the file system root ".." stays where it is, so surplus steps do no harm and the
             // path reaches /etc/passwd from any root up to eight folders deep.
             a.SetLevelEntry(0, "level", "../../../../../../../../etc/passwd");
             return a.File("../../../../../../../../etc/passwd");
         },
         "outside the assets folder",
         [](const Assets& a, auto&) { return GameListsLevel(a, "passwd"); }},
        {"LevelIsASymlinkOutside",
         [](const Assets& a) {
             const std::string outside = a.OutsideLevel();
             fs::remove(a.File(kLevel));
             // The path is an ordinary one within the assets; only its target lies elsewhere.
             // Comparing path text cannot catch this, the link has to be resolved.
             fs::create_symlink(outside, a.File(kLevel));
             return a.File(kLevel);
         },
         "outside the assets folder",
         [](const Assets& a, auto&) { return GameListsLevel(a, kLevel); }},
        {"LevelSoundIsAbsolute",
         [](const Assets& a) {
             a.SetLevelEntry(0, "sound", "/etc/passwd");
             // Returned bare, not through File, because the report must name an absolute path as
             // the catalogue wrote it.
             return std::string("/etc/passwd");
         },
         "outside the assets folder",
         [](const Assets& a, auto&) {
             // Only the sound may be dropped: the check reads entry 0, so the level must stay in
             // the list with an empty sound path.
             auto cat = game::ContentCatalogue::Load(a.root);
             return !cat->GetLevelAsset(game::ModeType::SPRUNKI)->levelsList[0].soundPath.empty();
         }},
        {"AudioClipIsAbsoluteWithoutExtension",
         [](const Assets& a) {
             Json j = a.Catalogue();
             j["audio"]["audioDataSet"][1]["audioClip"] = "/etc/passwd";
             a.SetCatalogue(j);
             return std::string("/etc/passwd");
         },
         "outside the assets folder", nullptr},
        {"IconSvgWithExternalEntity",
         [](const Assets& a) {
             WriteAll(a.File(kIcon), Entities(true));
             return a.File(kIcon);
         },
         "cannot be parsed as SVG", [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        {"IconSvgBillionLaughs",
         [](const Assets& a) {
             WriteAll(a.File(kIcon), Entities(false));
             return a.File(kIcon);
         },
         "cannot be parsed as SVG", [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        // librsvg hands such strokes to Cairo, whose pen asks for gigabytes of vertices.
        {"IconSvgWithAStrokeWiderThanAnything",
         [](const Assets& a) {
             WriteAll(a.File(kIcon), WideStroke(""));
             return a.File(kIcon);
         },
         "has a stroke 2.22222e+14 wide, more than 8320",
         [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        {"IconSvgScaledToAStrokeWiderThanAnything",
         [](const Assets& a) {
             WriteAll(a.File(kIcon), WideStroke("scale(1e14)"));
             return a.File(kIcon);
         },
         "has a stroke 2e+14 wide", [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        // Cairo keeps every dash: a gigabyte of them.
        {"IconSvgDashedFinerThanItIsLong",
         [](const Assets& a) {
             WriteAll(a.File(kIcon),
                      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 520">
                 <path d="M0 0 L 1e9 1e9" stroke="#222" stroke-width="2" stroke-dasharray="0.01"/></svg>)");
             return a.File(kIcon);
         },
         "has a dashed outline of 1.6e+12 dashes, more than 100000",
         [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        // librsvg aborts the process (its text layout's fixed point overflows).
        {"IconSvgWithTextTooLargeToLayOut",
         [](const Assets& a) {
             // Pango counts text sizes in units of 1/1024, so 3e6 becomes 3,072,000,000, above the
             // 2,147,483,647 that a signed 32-bit integer holds.
             WriteAll(a.File(kIcon),
                      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 520">
                 <text y="50" font-size="3e6">AB</text></svg>)");
             return a.File(kIcon);
         },
         "has text at a font size of 3e+06",
         [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        {"SoundIsEmpty",
         [](const Assets& a) {
             WriteAll(a.File(kSound), "");
             return a.File(kSound);
         },
         "cannot be used as a sound", nullptr},
        {"SoundIsRandomBytes",
         [](const Assets& a) {
             std::string noise(4096, '\0');
             // A generator with a fixed seed, so the noise is the same in every run. Unsigned
             // arithmetic wraps by definition, and the top byte is taken because the low bits of
             // such a generator repeat quickly. The first step gives 3554416254, hence the byte
             // 0xD3, so the file does not begin with Ogg's "OggS".
             uint32_t x = 12345;
             for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             WriteAll(a.File(kSound), noise);
             return a.File(kSound);
         },
         "cannot be used as a sound", nullptr},
        {"SoundCutAfterItsFirstPage",
         [](const Assets& a) {
             // 40 bytes are more than the 27 of the fixed Ogg page header, so the file still
             // starts like a real one and a look at its signature would accept it.
             WriteAll(a.File(kSound), ReadAll(a.File(kSound)).substr(0, 40));
             return a.File(kSound);
         },
         "cannot be used as a sound", nullptr},
        // The player stops where the file ends, so the level's sound would stop half-way.
        {"SoundCutAfterItsAudioPagesBegin",
         [](const Assets& a) {
             const std::string ogg = ReadAll(a.File(kMusic));
             // The start of the file remains intact, so opening it is no proof; the pages have to
             // be followed to the end to notice the cut.
             WriteAll(a.File(kMusic), ogg.substr(0, ogg.size() / 2));
             return a.File(kMusic);
         },
         "cannot be used as a sound: Ogg page at byte", nullptr},
        {"PngClaims100000Squared",
         [](const Assets& a) {
             // At four bytes a pixel this claims 40 GB, so the size must be judged before memory
             // is asked for. The pixel count, 10^10, does not fit in 32 bits either and would wrap
             // to 1410065408.
             WriteAll(a.File(kFrame), PngHeader(100000, 100000) + std::string(64, '\0'));
             return a.File(kFrame);
         },
         "exceeds the limit", [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
        {"PngTruncated",
         [](const Assets& a) {
             const std::string png = ReadAll(a.File(kFrame));
             // Signature and dimensions are still valid here, so the damage shows only once the
             // image data is decoded.
             WriteAll(a.File(kFrame), png.substr(0, png.size() / 2));
             return a.File(kFrame);
         },
         "PNG", [](auto&, const std::string& p) { return GameSpriteLoads(p); }},
    };
    return table;
}

// Every case gets its own full copy of the assets, because a damage is never undone. The parameter
// is an index into Cases().
class HostileContentTest : public ::testing::TestWithParam<size_t> {
  protected:
    void SetUp() override {
        assets.root = dir.path() + "/assets";
        assets.outside = dir.path() + "/elsewhere";
        fs::copy(engine::FileSystem::AssetRoot(), assets.root, fs::copy_options::recursive);
        fs::create_directory(assets.outside);
    }
    gametest::TempDataDir dir;
    Assets assets;
};

TEST_P(HostileContentTest, ValidatorNamesTheFileAndTheGameRefusesIt) {
    const Hostile& c = Cases()[GetParam()];
    const std::string reported = c.damage(assets);

    game::ContentReport report = game::ContentValidator::Validate(assets.root);
    std::ostringstream printed;
    game::ContentValidator::Print(report, printed);
    // Attaches the whole printed report to any failure below.
    SCOPED_TRACE(printed.str());
    EXPECT_FALSE(report.Passed());
    bool named = false;
    // One and the same error must carry both the path and the reason. Further errors are allowed,
    // since one damage may cause several.
    for (const auto& e : report.errors)
        named = named || (e.path == reported && e.reason.find(c.reason) != std::string::npos);
    EXPECT_TRUE(named) << "no error names " << reported << " with \"" << c.reason << "\"";
    // This compares the whole reason, not a fragment, so only rows that use exactly this text also
    // get their printed line checked.
    if (std::string(c.reason) == engine::FileSystem::kOutsideAssets) {
        EXPECT_NE(printed.str().find("error: " + reported + ": outside the assets folder"),
                  std::string::npos);
    }
    if (c.gameUses) {
        EXPECT_FALSE(c.gameUses(assets, reported)) << "the game uses the file";
    }
}

// The range follows the size of the table, so a new row runs without any change here.
INSTANTIATE_TEST_SUITE_P(Damages, HostileContentTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

// The worst of the table at once, as the game boots from it: it reaches its home scene.
TEST(HostileContentBoot, GameBootsPastAFifoASymlinkAndPathsOutside) {
    gametest::TempDataDir dir;
    Assets assets{dir.path() + "/assets", dir.path() + "/elsewhere"};
    fs::copy(engine::FileSystem::AssetRoot(), assets.root, fs::copy_options::recursive);
    fs::create_directory(assets.outside);
    // Positions in Cases(): the FIFO, the level path to /etc/passwd, the absolute sound, the
    // absolute clip and the icon with the external entity. Three of them edit the catalogue, each
    // on top of the edits before it.
    for (size_t i : {1u, 4u, 6u, 7u, 8u}) Cases()[i].damage(assets);
    const std::string shipped = engine::FileSystem::AssetRoot();
    // The asset root is global to the process, so the shipped one is saved first and put back
    // after the run has ended; later tests copy their assets from it. The checks in between are
    // EXPECT, not ASSERT, so that a failure still reaches the restore.
    engine::FileSystem::SetAssetRoot(assets.root);
    // Created before the run so that messages logged while booting are captured.
    engine::LogCapture logs;
    {
        robustness::GameRun run(dir.path() + "/data");
        EXPECT_TRUE(run.StartToHome());
    }
    engine::FileSystem::SetAssetRoot(shipped);
    bool refused = false;
    for (const auto& e : logs.Entries())
        refused = refused || (e.level == engine::LogLevel::Error &&
                              e.text == "/etc/passwd: outside the assets folder");
    EXPECT_TRUE(refused) << "the absolute clip path is not refused in the log";
}

}  // namespace
