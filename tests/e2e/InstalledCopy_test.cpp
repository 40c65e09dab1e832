// The program away from its build tree, as an installed or copied one is: laid out like an
// install (prefix/bin/colorgame beside prefix/share/colorgame) it plays from any working
// folder; a lone copy finds no assets and says where it looked. Also what every run leaves
// for a bug report: --version and the log file of the last two runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct ProcessRun {
    int rc = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class InstalledCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("installed_copy_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix/bin");
        fs::create_directories(root_ / "prefix/share");
        fs::create_directories(root_ / "elsewhere");
        fs::copy_file(COLORGAME_BINARY, program());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "prefix/bin/colorgame"; }
    void Install() {
        fs::create_directory_symlink(fs::path(COLORGAME_SOURCE_DIR) / "assets",
                                     root_ / "prefix/share/colorgame");
    }
    // Runs the copy from a folder that has nothing of the game in it.
    ProcessRun Play(const std::string& args) {
        const fs::path out = root_ / "out.txt", err = root_ / "err.txt";
        const std::string cmd = "cd '" + (root_ / "elsewhere").string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                program().string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    fs::path data() const { return root_ / "data"; }
    std::string DataArg() const { return "--data-dir '" + data().string() + "'"; }

    fs::path root_;
};

TEST_F(InstalledCopy, PlaysFromAnyFolderWithTheAssetsBesideIt) {
    Install();
    ProcessRun r = Play("--headless --frames 5 " + DataArg());
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::string log = Slurp(data() / "colorgame.log");
    EXPECT_NE(
        log.find("\nassets: " + fs::canonical(root_ / "prefix/share/colorgame").string() + "\n"),
        std::string::npos)
        << log;
}

TEST_F(InstalledCopy, ALoneCopyNamesEveryPlaceItLookedAt) {
    ProcessRun r = Play("--headless --frames 5 " + DataArg());
    EXPECT_EQ(r.rc, 1);
    const std::string share = (root_ / "prefix/share/colorgame").string();
    EXPECT_NE(r.err.find("cannot find the game's assets"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(share + " (installed beside the program): no such folder"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("build-tree-assets.txt (the build tree): not run from a build tree"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--assets DIR"), std::string::npos);
    // The same lines reach the log file a player would send.
    EXPECT_NE(Slurp(data() / "colorgame.log").find(share + " (installed"), std::string::npos);

    // Named explicitly, the folder is used; --validate-content looks at the same folder.
    const std::string assets = "--assets '" + std::string(COLORGAME_SOURCE_DIR) + "/assets'";
    r = Play("--headless --frames 5 " + assets + " " + DataArg());
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(Play("--validate-content " + assets).rc, 0);
    EXPECT_EQ(Play("--validate-content").rc, 1);
}

TEST_F(InstalledCopy, VersionNamesTheProgramAndEveryLibrary) {
    ProcessRun r = Play("--version");
    ASSERT_EQ(r.rc, 0) << r.err;
    static const std::regex kVersion(
        "colorgame \\d+\\.\\d+\\.\\d+\nSDL [\\d.]+\nSDL_mixer [\\d.]+\nCairo [\\d.]+\n"
        "Pango [\\d.]+\nlibrsvg [\\d.]+\nSQLite [\\d.]+\nlibjpeg-turbo [\\d.]+\n");
    EXPECT_TRUE(std::regex_match(r.out, kVersion)) << r.out;
}

TEST_F(InstalledCopy, TheLogFileKeepsTheLastTwoRunsAndTheConsoleStaysAsItWas) {
    Install();
    ProcessRun first = Play("--headless --frames 5 --seed 1 " + DataArg());
    ProcessRun second = Play("--headless --frames 5 --seed 2 " + DataArg());
    ASSERT_EQ(first.rc, 0) << first.err;
    ASSERT_EQ(second.rc, 0) << second.err;
    const std::string current = Slurp(data() / "colorgame.log");
    const std::string previous = Slurp(data() / "colorgame.log.1");
    // Each run's file holds that run's console lines (a later run may log other things: the
    // monthly reminders, for one, are scheduled by the first start of a month only).
    for (auto [log, console] :
         {std::pair{&current, &second.err}, std::pair{&previous, &first.err}}) {
        EXPECT_EQ(log->rfind("colorgame ", 0), 0u) << *log;
        EXPECT_NE(log->find("\nlibraries: SDL "), std::string::npos);
        // Every console line is in the file too, after its time stamp.
        std::istringstream lines(*console);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(log->find("] " + line.substr(line.find("] ") + 2) + "\n"), std::string::npos)
                << line;
    }
    EXPECT_EQ(first.err.find("libraries:"), std::string::npos);
    EXPECT_NE(current, previous);
}

}  // namespace
