// The game as a player meets it: the real executable, started as a separate process on a
// fresh data directory, plays three levels by itself with a mouse; a second process on the
// same directory, playing with a finger, must pick up where the first one stopped. An album
// picture is painted the same way, by a process killed in the middle of the picture and a
// second one that resumes it. The checks look at what the player saw (the printed level lines,
// the screenshots, the captured pictures the level list shows) and at what is stored
// (--dump-prefs), never at the game's internals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/JpegCodec.h"
#include "engine/image/PngCodec.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int rc = -1;
    std::string out, err;
};

struct LevelLine {
    int ordinal = 0, of = 0, number = 0;
    std::string mode, grade, capture;
    double seconds = 0;
};

struct ResumeLine {
    bool found = false;
    std::string mode, pens, ratePrompt;
    int number = 0, selectedPen = 0, pen = 0, penPercent = 0, picture = 0, picturePercent = 0;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// The build's own executable, unless COLORGAME_E2E_BINARY names another one.
std::string Binary() {
    const char* other = std::getenv("COLORGAME_E2E_BINARY");
    return other && *other ? other : COLORGAME_BINARY;
}

GameRun RunGame(const std::string& args, const fs::path& logs, const std::string& tag) {
    const fs::path out = logs / (tag + ".out"), err = logs / (tag + ".err");
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(Binary()) + " " +
                            args + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    GameRun r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

// Starts the game with `args` and kills it (SIGKILL, no chance to save) as soon as a line of
// its standard output matches `killAt`. The output up to then is returned; rc is -1 when the
// process was killed, its exit code when it ended first.
GameRun RunGameUntil(const std::vector<std::string>& args, const std::regex& killAt) {
    int pipeFds[2];
    GameRun r;
    if (::pipe(pipeFds) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string binary = Binary();
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    FILE* in = ::fdopen(pipeFds[0], "r");
    char line[1024];
    bool killed = false;
    while (in && std::fgets(line, sizeof line, in)) {
        r.out += line;
        if (std::regex_search(line, killAt)) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
    }
    if (in) std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.rc = killed ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -2);
    return r;
}

std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex re(
        R"(autoplay: level (\d+)/(\d+) mode=(\S+) number=(\d+) grade=(\S+) seconds=([\d.]+) capture=(\S+))");
    std::vector<LevelLine> lines;
    for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) {
        const auto& m = *it;
        lines.push_back(
            {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[4]), m[3], m[5], m[7], std::stod(m[6])});
    }
    return lines;
}

ResumeLine Resume(const std::string& out) {
    static const std::regex re(
        R"(autoplay: resume mode=(\S+) number=(\d+) pens=(\S+) selected_pen=(\d+) pen=(\d+)@(\d+)% picture=(\d+)@(\d+)% rate_prompt=(\S+))");
    std::smatch m;
    ResumeLine r;
    if (!std::regex_search(out, m, re)) return r;
    r.found = true;
    r.mode = m[1];
    r.number = std::stoi(m[2]);
    r.pens = m[3];
    r.selectedPen = std::stoi(m[4]);
    r.pen = std::stoi(m[5]);
    r.penPercent = std::stoi(m[6]);
    r.picture = std::stoi(m[7]);
    r.picturePercent = std::stoi(m[8]);
    r.ratePrompt = m[9];
    return r;
}

// The stored blocks as --dump-prefs prints them: key -> decoded JSON (or the plain value).
std::map<std::string, nlohmann::json> DumpPrefs(const fs::path& dataDir, const fs::path& logs,
                                                const std::string& tag) {
    GameRun r = RunGame("--dump-prefs --data-dir " + Quote(dataDir.string()), logs, tag);
    EXPECT_EQ(r.rc, 0) << r.err;
    std::map<std::string, nlohmann::json> keys;
    std::istringstream in(r.out);
    std::string line, last;
    static const std::regex key(R"(^(\S+) \((\w+)\) = (.*)$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind("    json: ", 0) == 0 && !last.empty()) {
            keys[last] = nlohmann::json::parse(line.substr(10), nullptr, false);
        } else if (std::regex_match(line, m, key)) {
            last = m[1];
            keys[last] = std::string(m[3]);
        }
    }
    return keys;
}

std::string JoinPens(const nlohmann::json& user) {
    std::string s;
    for (const auto& id : user.value("ListPenUnlocked", nlohmann::json::array()))
        s += (s.empty() ? "" : ",") + std::to_string(id.get<int>());
    return s.empty() ? "-" : s;
}

const nlohmann::json* ModeRecord(const nlohmann::json& dataLevel, int modeType) {
    auto list = dataLevel.find("levelDatas");
    if (list == dataLevel.end() || !list->is_array()) return nullptr;
    for (const auto& r : *list)
        if (r.value("modeType", -1) == modeType) return &r;
    return nullptr;
}

// A captured picture is a real picture: it decodes strictly and is not one flat colour.
void ExpectPicture(const fs::path& path) {
    auto image = engine::JpegCodec::DecodeFile(path.string());
    ASSERT_TRUE(image) << path << " does not decode";
    ASSERT_GT(image->Width(), 16);
    ASSERT_GT(image->Height(), 16);
    const auto first = image->At(0, 0);
    bool varied = false;
    for (int y = 0; y < image->Height() && !varied; y += 7)
        for (int x = 0; x < image->Width() && !varied; x += 7) {
            const auto c = image->At(x, y);
            varied =
                std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 60;
        }
    EXPECT_TRUE(varied) << path << " is one flat colour";
}

class PlayAsPlayer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("colorgame-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "logs");
        data = root / "data";
        // The first process colours with a mouse (the pen's tip under the pointer), the second
        // with a finger (the pen keeps its distance from the finger).
        first = RunGame("--headless --autoplay 3 --input mouse --seed 7 --out " +
                            Quote((root / "out1").string()) + " --data-dir " + Quote(data.string()),
                        root / "logs", "first");
        afterFirst = DumpPrefs(data, root / "logs", "prefs1");
        second =
            RunGame("--headless --autoplay 1 --input touch --seed 8 --out " +
                        Quote((root / "out2").string()) + " --data-dir " + Quote(data.string()),
                    root / "logs", "second");
        afterSecond = DumpPrefs(data, root / "logs", "prefs2");
    }
    static void TearDownTestSuite() {
        if (!std::getenv("COLORGAME_E2E_KEEP")) fs::remove_all(root);
    }

    static inline fs::path root, data;
    static inline GameRun first, second;
    static inline std::map<std::string, nlohmann::json> afterFirst, afterSecond;
};

TEST_F(PlayAsPlayer, AFreshStartPlaysThreeLevelsAndShowsEveryPhase) {
    ASSERT_EQ(first.rc, 0) << first.out << first.err;
    const ResumeLine start = Resume(first.out);
    ASSERT_TRUE(start.found) << first.out;
    EXPECT_EQ(start.number, 1);
    EXPECT_EQ(start.ratePrompt, "due");
    EXPECT_EQ(start.penPercent, 0);

    const auto levels = LevelLines(first.out);
    ASSERT_EQ(levels.size(), 3u) << first.out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelLine& l = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(l.ordinal, static_cast<int>(i + 1));
        EXPECT_EQ(l.of, 3);
        EXPECT_EQ(l.mode, start.mode);
        EXPECT_EQ(l.number, start.number + static_cast<int>(i));
        EXPECT_TRUE(l.grade == "C" || l.grade == "B" || l.grade == "A" || l.grade == "A+")
            << l.grade;
        EXPECT_GT(l.seconds, 5.0);
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "level%02zu_", i + 1);
        for (const char* phase :
             {"preview", "tracing", "palette", "colouring", "complete", "newpen"}) {
            const fs::path shot = root / "out1" / (std::string(prefix) + phase + ".png");
            EXPECT_TRUE(engine::PngCodec::DecodeFile(shot.string())) << shot;
        }
        // The rating prompt comes once, after the first completed level.
        EXPECT_EQ(fs::exists(root / "out1" / (std::string(prefix) + "rating.png")), i == 0);
        EXPECT_EQ(l.capture, l.mode + std::to_string(l.number) + ".jpg");
        ExpectPicture(root / "out1" / l.capture);
    }
}

TEST_F(PlayAsPlayer, TheStoreHoldsWhatThePlayerEarned) {
    ASSERT_EQ(first.rc, 0) << first.err;
    const auto levels = LevelLines(first.out);
    ASSERT_EQ(levels.size(), 3u);
    ASSERT_TRUE(afterFirst.count("done_rate_us")) << "the rating prompt was answered";
    // One star, one rating routine: "start rate" once and the first-use gate counted once.
    size_t rates = 0;
    for (size_t at = first.err.find("start rate"); at != std::string::npos;
         at = first.err.find("start rate", at + 1))
        ++rates;
    EXPECT_EQ(rates, 1u) << first.err;
    ASSERT_TRUE(afterFirst.count("done_ads"));
    EXPECT_EQ(afterFirst["done_ads"].dump(), "\"1\"") << "done_ads after one prompt";
    ASSERT_TRUE(afterFirst.count("DataUser") && afterFirst.count("DataLevel"));
    const nlohmann::json& user = afterFirst["DataUser"];
    // Every level moves the pen being earned on by 10 percent (no pen unlocks in three).
    EXPECT_EQ(user.value("PenProgressPercent", -1), 30) << user.dump();
    const nlohmann::json* record = ModeRecord(afterFirst["DataLevel"], 0);
    ASSERT_NE(record, nullptr) << afterFirst["DataLevel"].dump();
    EXPECT_EQ(record->value("currentLevel", -1), levels.back().number + 1);
    const auto cleared = record->value("ClearedLevel", std::vector<int>{});
    for (const LevelLine& l : levels)
        EXPECT_NE(std::find(cleared.begin(), cleared.end(), l.number), cleared.end())
            << "level " << l.number << " is not marked cleared";
}

TEST_F(PlayAsPlayer, ASecondProcessResumesAtTheNextLevelWithTheSameProfile) {
    ASSERT_EQ(first.rc, 0) << first.err;
    ASSERT_EQ(second.rc, 0) << second.out << second.err;
    const auto before = LevelLines(first.out);
    ASSERT_EQ(before.size(), 3u);
    const nlohmann::json& user = afterFirst["DataUser"];

    const ResumeLine resumed = Resume(second.out);
    ASSERT_TRUE(resumed.found) << second.out;
    EXPECT_EQ(resumed.mode, before.back().mode);
    EXPECT_EQ(resumed.number, before.back().number + 1);
    EXPECT_EQ(resumed.pens, JoinPens(user));
    EXPECT_EQ(resumed.selectedPen, user.value("SelectedPenId", -1));
    EXPECT_EQ(resumed.pen, user.value("PenProcessingId", -1));
    EXPECT_EQ(resumed.penPercent, user.value("PenProgressPercent", -1));
    EXPECT_EQ(resumed.picturePercent, user.value("PictureProgressPercent", -1));
    EXPECT_EQ(resumed.ratePrompt, "answered");

    const auto after = LevelLines(second.out);
    ASSERT_EQ(after.size(), 1u) << second.out;
    EXPECT_EQ(after[0].number, resumed.number);
    EXPECT_FALSE(fs::exists(root / "out2" / "level01_rating.png")) << "asked for a rating twice";
    EXPECT_EQ(afterSecond["DataUser"].value("PenProgressPercent", -1),
              user.value("PenProgressPercent", 0) + 10);
}

TEST_F(PlayAsPlayer, TheLevelListFindsACapturedPictureForEveryFinishedLevel) {
    ASSERT_EQ(first.rc, 0) << first.err;
    std::vector<LevelLine> all = LevelLines(first.out);
    for (const LevelLine& l : LevelLines(second.out)) all.push_back(l);
    ASSERT_EQ(all.size(), 4u);
    // The level list reads <data dir>/UserPaintCapture/<mode><number>.jpg.
    for (const LevelLine& l : all) {
        SCOPED_TRACE(l.capture);
        ExpectPicture(data / "UserPaintCapture" / (l.mode + std::to_string(l.number) + ".jpg"));
    }
}

// An album picture painted from the in-game screen by a process that is killed (-9) right
// after a layer was confirmed; a second process on the same data directory opens the picture
// at the first unconfirmed layer, finishes it and comes back to the ordinary level.
class PaintAsPlayer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("colorgame-e2e-album-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "logs");
        data = root / "data";
        killed = RunGameUntil({"--headless", "--autoplay-album", "1", "--out",
                               (root / "out1").string(), "--data-dir", data.string()},
                              std::regex(R"(autoplay: album id=\d+ saved layer=2/)"));
        afterKill = DumpPrefs(data, root / "logs", "album-prefs1");
        resumed = RunGame("--headless --autoplay-album 1 --out " + Quote((root / "out2").string()) +
                              " --data-dir " + Quote(data.string()),
                          root / "logs", "album-second");
        afterResume = DumpPrefs(data, root / "logs", "album-prefs2");
    }
    static void TearDownTestSuite() {
        if (!std::getenv("COLORGAME_E2E_KEEP")) fs::remove_all(root);
    }
    // The stored record of album picture `id` (null when there is none).
    static const nlohmann::json* Picture(const std::map<std::string, nlohmann::json>& prefs,
                                         int id) {
        auto user = prefs.find("DataUser");
        if (user == prefs.end()) return nullptr;
        auto list = user->second.find("ListPaintingPictureUnlock");
        if (list == user->second.end() || !list->is_array()) return nullptr;
        for (const auto& p : *list)
            if (p.value("Id", -2) == id) return &p;
        return nullptr;
    }

    static inline fs::path root, data;
    static inline GameRun killed, resumed;
    static inline std::map<std::string, nlohmann::json> afterKill, afterResume;
};

TEST_F(PaintAsPlayer, AKilledPictureResumesAtTheFirstUnconfirmedLayerAndFinishes) {
    std::smatch m;
    ASSERT_EQ(killed.rc, -1) << "the first process ended before its second layer:\n" << killed.out;
    ASSERT_TRUE(
        std::regex_search(killed.out, m, std::regex(R"(album open id=(\d+) layer=0/(\d+))")))
        << killed.out;
    const int id = std::stoi(m[1]);
    const int layers = std::stoi(m[2]);
    ASSERT_GE(layers, 3);

    const nlohmann::json* stored = Picture(afterKill, id);
    ASSERT_NE(stored, nullptr) << afterKill["DataUser"].dump();
    const int lastIndex = stored->value("LastIndex", -1);
    EXPECT_GE(lastIndex, 2) << "a confirmed layer was not kept through kill -9";
    EXPECT_LT(lastIndex, layers);
    EXPECT_FALSE(stored->value("IsDone", true));

    ASSERT_EQ(resumed.rc, 0) << resumed.out << resumed.err;
    ASSERT_TRUE(
        std::regex_search(resumed.out, m, std::regex(R"(album open id=(\d+) layer=(\d+)/)")))
        << resumed.out;
    EXPECT_EQ(std::stoi(m[1]), id);
    EXPECT_EQ(std::stoi(m[2]), lastIndex) << "resumed at another layer than the stored one";
    ASSERT_TRUE(std::regex_search(
        resumed.out, m,
        std::regex(R"(autoplay: picture 1/1 id=(\d+) layers=(\d+) seconds=[\d.]+)")))
        << resumed.out;
    EXPECT_EQ(std::stoi(m[2]), layers);
    EXPECT_NE(resumed.out.find("autoplay: album closed, back at mode="), std::string::npos)
        << resumed.out;

    const nlohmann::json* done = Picture(afterResume, id);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->value("IsDone", false));
    EXPECT_EQ(done->value("LastIndex", -1), layers);
    // What the player saw: the layers still to paint, each awaiting confirmation, the popup.
    for (int k = lastIndex + 1; k <= layers; ++k) {
        const std::string layer = "album01_layer" + std::to_string(k);
        EXPECT_TRUE(engine::PngCodec::DecodeFile((root / "out2" / (layer + ".png")).string()))
            << layer;
        EXPECT_TRUE(
            engine::PngCodec::DecodeFile((root / "out2" / (layer + "_confirm.png")).string()))
            << layer;
    }
    EXPECT_TRUE(engine::PngCodec::DecodeFile((root / "out2" / "album01_done.png").string()));
}

// With simulated ads filling every request: the interstitials between levels appear on the
// overlay and the self-playing player closes them with their close button; what was shown is
// in analytics.jsonl and attribution.jsonl; the remote values of --remote-config are cached
// for the next start.
TEST(PlayWithAds, ThreeLevelsWithInterstitialsClosedLikeAPlayerAndTheirImpressionsLogged) {
    const fs::path root =
        fs::temp_directory_path() / ("colorgame-e2e-ads-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "logs");
    const fs::path data = root / "data", remote = root / "remote.json";
    std::ofstream(remote) << R"({"time_load_startapp": 3, "ads_interval_android": 30.7})";
    const GameRun run =
        RunGame("--headless --autoplay 3 --seed 7 --ads fill --ads-seed 5 --out " +
                    Quote((root / "out").string()) + " --data-dir " + Quote(data.string()) +
                    " --remote-config " + Quote(remote.string()),
                root / "logs", "ads");
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(LevelLines(run.out).size(), 3u) << run.out;

    int adShots = 0;
    for (int level = 1; level <= 3; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d_ad.png", level);
        adShots += fs::exists(root / "out" / name);
    }
    EXPECT_GE(adShots, 1) << "an interstitial was on screen at least once";

    std::map<std::string, int> formats;
    std::ifstream analytics(data / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "ad_impression")
            ++formats[j["params"].value("ad_format", "")];
    }
    EXPECT_GE(formats["INTER"], adShots) << "every interstitial shown reported its impression";
    EXPECT_GE(formats["BANNER"], 1) << "the in-game banner was shown";
    const std::string attribution = ReadAll(data / "attribution.jsonl");
    EXPECT_NE(attribution.find("af_inters_displayed"), std::string::npos);
    EXPECT_NE(attribution.find("af_banner_displayed"), std::string::npos);

    auto prefs = DumpPrefs(data, root / "logs", "prefs");
    EXPECT_EQ(prefs["time_load_startapp"], "3") << "cached for the next start";
    EXPECT_EQ(prefs["ads_interval_android"], "30") << "truncated toward zero";
}

// A valid level drawn out to the picture's edges: the shipped rainbow as a 4 x 4 grid of
// quarter-size copies (112 regions). Its outer regions lie past the screen area between the
// side buttons; the pen must still reach them, so the autoplay finishes the level instead of
// its watchdog ending the run.
TEST(EdgeToEdgeLevel, IsPlayedToItsGrade) {
    const fs::path root =
        fs::temp_directory_path() / ("colorgame-e2e-grid-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "logs");
    fs::copy(COLORGAME_SHIPPED_ASSETS, root / "assets", fs::copy_options::recursive);
    // Level number 1 of RAINTBOW plays its second entry.
    fs::copy_file(fs::path(COLORGAME_E2E_FIXTURES) / "RAINTBOW_02_grid4x4.svg",
                  root / "assets/levels/RAINTBOW/02.svg", fs::copy_options::overwrite_existing);
    const std::string assets = " --assets " + Quote((root / "assets").string());
    const GameRun check = RunGame("--validate-content" + assets, root / "logs", "validate");
    EXPECT_EQ(check.rc, 0) << "the fixture is valid content\n" << check.out;
    const GameRun run = RunGame("--headless --autoplay 1 --seed 3" + assets + " --data-dir " +
                                    Quote((root / "data").string()),
                                root / "logs", "grid");
    EXPECT_EQ(run.rc, 0) << run.out;
    const auto levels = LevelLines(run.out);
    ASSERT_EQ(levels.size(), 1u) << run.out;
    EXPECT_EQ(levels[0].mode, "RAINTBOW");
    if (!std::getenv("COLORGAME_E2E_KEEP")) fs::remove_all(root);
}

}  // namespace
