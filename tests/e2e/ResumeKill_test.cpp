// A level in progress survives the process being killed at any moment. The real executable
// plays by itself (--autoplay) on one data directory and reports every place inside the level
// it has committed (COLORGAME_RESUME_TRACE=1); the test kills it with SIGKILL after a random
// delay, reads what is stored as the next run would, and starts the next run on the same
// directory, so the rounds walk through whole levels, kills landing while tracing, colouring,
// in the completion popup, during start-up. After every kill the stored place must be the last
// reported one or a later one, never an earlier one, and must read without damage; the next run
// must resume exactly there.
//
// Rounds: kDefaultRounds in the normal suite (each costs a start-up, about a second; fewer
// under AddressSanitizer, with longer delays); COLORGAME_RESUME_KILLS=200 runs the full count.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Data/LevelResumeSave.h"
#include "game/Framework/Data/LevelSave.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// A sanitized run plays about four times slower: fewer rounds, longer delays.
constexpr int kDefaultRounds = 6;
constexpr int kSlowdown = 4;
#else
constexpr int kDefaultRounds = 16;
constexpr int kSlowdown = 1;
#endif

int Rounds() {
    if (const char* env = std::getenv("COLORGAME_RESUME_KILLS")) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return kDefaultRounds;
}

std::string Binary() {
    const char* other = std::getenv("COLORGAME_E2E_BINARY");
    return other && *other ? other : COLORGAME_BINARY;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One committed place as the game reports it: "resume: stored MODE N phase=.. strokes=..
// region=.. color=.. covered=..", or "resume: cleared".
struct Place {
    bool cleared = false;
    std::string mode;
    int level = 0, phase = 0, strokes = 0, region = 0, color = -1, covered = 0;

    // Progress inside one level: later places compare greater (the autoplay never undoes).
    auto Rank() const { return std::make_tuple(phase, strokes, region, color >= 0, covered); }
};

std::optional<Place> ParsePlace(const std::string& line) {
    static const std::regex stored(
        R"(^resume: stored (\S+) (\d+) phase=(\d+) strokes=(\d+) region=(\d+) color=(-?\d+) covered=(\d+)$)");
    std::smatch m;
    if (line == "resume: cleared") return Place{true};
    if (!std::regex_match(line, m, stored)) return std::nullopt;
    Place p;
    p.mode = m[1];
    p.level = std::stoi(m[2]);
    p.phase = std::stoi(m[3]);
    p.strokes = std::stoi(m[4]);
    p.region = std::stoi(m[5]);
    p.color = std::stoi(m[6]);
    p.covered = std::stoi(m[7]);
    return p;
}

std::string ModeName(game::ModeType m) {
    return game::ToString(m);
}

Place FromStored(const game::LevelResumeSave& s) {
    Place p;
    p.mode = ModeName(s.modeType);
    p.level = s.level;
    p.phase = s.phase;
    p.strokes = s.strokes;
    p.region = s.region;
    p.color = s.color;
    p.covered = static_cast<int>(s.covered.size());
    return p;
}

std::string Describe(const std::optional<Place>& p) {
    if (!p) return "nothing";
    if (p->cleared) return "cleared";
    return p->mode + " " + std::to_string(p->level) + " phase " + std::to_string(p->phase) +
           " strokes " + std::to_string(p->strokes) + " region " + std::to_string(p->region) +
           " color " + std::to_string(p->color) + " covered " + std::to_string(p->covered);
}

// A run of the game that the test kills; its stdout comes through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Start(const fs::path& data, const fs::path& outDir, const fs::path& errFile, int seed) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(fds[1], STDOUT_FILENO);
        std::FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) ::dup2(::fileno(err), STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("COLORGAME_RESUME_TRACE", "1", 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string bin = Binary(), seedText = std::to_string(seed);
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--autoplay", "50", "--seed",
                seedText.c_str(), "--out", outDir.c_str(), "--data-dir", data.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads the child's lines until `deadline` (or, with `stopAtFirstPlace`, until the run reports
// its first place: the level has started and any stored place was restored before it),
// keeping the last reported place. True when it stopped at that first place.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& pending,
               std::optional<Place>& last, bool stopAtFirstPlace = false) {
    char buf[4096];
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        int wait = 0;
        if (deadline > now)
            wait = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, wait) <= 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        bool placed = false;
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            if (auto place = ParsePlace(line)) {
                last = place;
                placed = true;
            }
            pending.erase(0, nl + 1);
        }
        if (stopAtFirstPlace && placed) return true;
        if (deadline <= std::chrono::steady_clock::now()) return false;
    }
}

TEST(ResumeKill, EveryReopenResumesAtTheLastCommittedPlaceOrLater) {
    const fs::path root =
        fs::temp_directory_path() / ("colorgame-resume-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "logs");
    const fs::path data = root / "data";
    const int rounds = Rounds();
    std::mt19937 rng(20261224u);
    // A level takes about 2.5 s of wall time headless. Most kills come a random delay after the
    // run's first committed place (so every such run has restored what was stored, however
    // slow the machine); every fourth lands anywhere in start-up instead.
    std::uniform_int_distribution<int> delayMs(0, 2500 * kSlowdown), startupMs(0, 1500 * kSlowdown);

    std::optional<Place> stored;  // what the store held after the previous kill
    int resumedRuns = 0, killsWithProgress = 0;
    std::string lastLevelKey;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path errFile = root / "logs" / ("round" + std::to_string(round) + ".err");
        Child child = Start(data, root / "out", errFile, 7 + round);
        ASSERT_GT(child.pid, 0);
        std::string pending;
        std::optional<Place> reported;
        const auto spawned = std::chrono::steady_clock::now();
        if (round % 4 == 3) {
            ReadUntil(child.out, spawned + std::chrono::milliseconds(startupMs(rng)), pending,
                      reported);
        } else if (ReadUntil(child.out, spawned + std::chrono::seconds(60), pending, reported,
                             true)) {
            ReadUntil(child.out,
                      std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng)),
                      pending, reported);
        }
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        // What was written before the kill is still in the pipe.
        ReadUntil(child.out, std::chrono::steady_clock::now(), pending, reported);
        ::close(child.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself";

        // The run resumed where the previous kill left the store, or had not reached the level.
        const std::string err = ReadAll(errFile);
        EXPECT_EQ(err.find("does not fit"), std::string::npos) << err;
        EXPECT_EQ(err.find("cannot be read"), std::string::npos) << err;
        static const std::regex resumed(
            R"(LevelResume: (\S+) (\d+) resumes with (\d+) strokes and (\d+) regions)");
        std::smatch m;
        if (std::regex_search(err, m, resumed)) {
            ++resumedRuns;
            ASSERT_TRUE(stored && !stored->cleared) << "resumed without a stored place";
            EXPECT_EQ(m[1].str(), stored->mode);
            EXPECT_EQ(std::stoi(m[2]), stored->level);
            EXPECT_EQ(std::stoi(m[3]), stored->strokes);
            EXPECT_EQ(std::stoi(m[4]), stored->region);
        }

        // What the next run finds.
        engine::LogCapture logs;
        ASSERT_TRUE(game::GamePrefs::Open(data.string()));
        const auto save = game::DataManager::LoadData<game::LevelResumeSave>("DataLevelResume");
        const auto progress = game::DataManager::LoadData<game::LevelSave>("DataLevel");
        game::GamePrefs::Close();
        for (const engine::LogEntry& e : logs.Entries())
            ASSERT_NE(e.level, engine::LogLevel::Error) << e.text;
        std::optional<Place> now;
        if (save && !save->Empty()) now = FromStored(*save);

        if (reported) {
            ++killsWithProgress;
            if (reported->cleared) {
                // Cleared, or the next level already stored its first place.
                if (now) {
                    EXPECT_NE(now->mode + std::to_string(now->level), lastLevelKey);
                }
            } else if (now && now->mode == reported->mode && now->level == reported->level) {
                EXPECT_GE(now->Rank(), reported->Rank())
                    << "stored " << Describe(now) << ", reported " << Describe(reported);
            } else {
                // Gone or another level: only because the level was finished and the progress
                // moved on.
                ASSERT_TRUE(progress.has_value());
                bool advanced = false;
                for (const auto& r : progress->levelDatas)
                    if (ModeName(r.modeType) == reported->mode)
                        advanced = r.currentLevel != reported->level;
                EXPECT_TRUE(advanced)
                    << "stored " << Describe(now) << ", reported " << Describe(reported);
            }
            if (!reported->cleared) lastLevelKey = reported->mode + std::to_string(reported->level);
        }
        stored = now ? now : std::optional<Place>(Place{true});
    }
    // Kills that all land before the level starts, or runs that never resume, prove nothing.
    // (How many depends on the machine's speed: a loaded machine boots slower.)
    EXPECT_GT(killsWithProgress, 0);
    EXPECT_GT(resumedRuns, 0);
    std::printf("[ info ] %d kills, %d with committed places, %d runs resumed\n", rounds,
                killsWithProgress, resumedRuns);
    if (!HasFailure() && !std::getenv("COLORGAME_E2E_KEEP")) fs::remove_all(root);
}

}  // namespace
