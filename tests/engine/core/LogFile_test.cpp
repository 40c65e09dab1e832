/*
 * Tests the log file that a run of the program leaves behind. Code under test logs through the
 * static Log calls and never names the file: a live LogFile receives those lines until it closes
 * or fills up. The tests then read the file back as plain text and compare it with what was
 * logged. The fixture gives each test its own path in a scratch folder and keeps the console
 * quiet.
 */
#include "engine/core/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/support/ScratchDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // The console settings are static and would carry over into later tests, so they are put
        // back here even though one test changes the level.
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogLevel::Info);
    }
    // One run of the program: opens the file, logs `line`, closes.
    void Run(const std::string& name) {
        // The header is passed without a line break; the tests find it followed by one in the
        // file.
        LogFile file(path().string(), "run " + name);
        // A fatal assertion in a helper returns from the helper only, so the calling test would
        // still go on to its next step.
        ASSERT_TRUE(file.IsOpen());
        Log::Info("line of " + name);
    }
    fs::path path() const { return dir_ / "sub" / "game.log"; }
    test::ScratchDir scratch_{"log_file"};
    // Initialized from scratch_, so it has to be declared after it.
    const fs::path dir_ = scratch_.path();
};

TEST_F(LogFileTest, KeepsTheLastTwoRuns) {
    Run("one");
    Run("two");
    Run("three");
    const std::string current = ReadAll(path()), previous = ReadAll(path().string() + ".1");
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means "starts with".
    EXPECT_EQ(current.rfind("run three\n", 0), 0u) << current;
    EXPECT_NE(current.find("[info] line of three\n"), std::string::npos) << current;
    EXPECT_EQ(current.find("one"), std::string::npos);
    EXPECT_EQ(previous.rfind("run two\n", 0), 0u) << previous;
    EXPECT_EQ(previous.find("three"), std::string::npos);
    EXPECT_FALSE(fs::exists(path().string() + ".2"));
}

TEST_F(LogFileTest, WritesEveryLevelWhateverTheConsoleShowsAndStopsWhenClosed) {
    Log::SetConsoleEnabled(true);
    Log::SetConsoleLevel(LogLevel::Error);
    {
        LogFile file(path().string(), "header\nsecond header line\n");
        Log::Info("quiet info");
        Log::Warning("a warning");
        Log::Error("an error");
    }
    Log::Error("after the run");
    const std::string text = ReadAll(path());
    EXPECT_EQ(text.rfind("header\nsecond header line\n", 0), 0u) << text;
    EXPECT_NE(text.find("[info] quiet info\n"), std::string::npos);
    EXPECT_NE(text.find("[warning] a warning\n"), std::string::npos);
    EXPECT_NE(text.find("[error] an error\n"), std::string::npos);
    EXPECT_EQ(text.find("after the run"), std::string::npos);
    // "HH:MM:SS.mmm [level] text"
    const size_t line = text.find("[info] quiet info");
    // Twelve characters of time and one space come before the level, so the bracket is at index 13
    // or later. Counting back from it, the space is 1 away and the dot 5 away: three digits and
    // the space lie between.
    ASSERT_GE(line, 13u);
    EXPECT_EQ(text[line - 1], ' ');
    EXPECT_EQ(text[line - 5], '.');
}

TEST_F(LogFileTest, AFullFileStopsWithANoteAndTheLogGoesOn) {
    LogCapture capture;
    {
        // Twenty lines of at least 34 characters come to 680 or more, far past the limit of 200.
        // The bound of 260 below leaves room for the closing note, which is 42 characters long.
        LogFile file(path().string(), "h", 200);
        for (int i = 0; i < 20; ++i) Log::Info("line number " + std::to_string(i));
        EXPECT_FALSE(file.IsOpen());
    }
    const std::string text = ReadAll(path());
    EXPECT_LE(text.size(), 260u);
    EXPECT_NE(text.find("(log file full: later lines are not kept)\n"), std::string::npos);
    EXPECT_EQ(text.find("line number 19"), std::string::npos);
    EXPECT_TRUE(capture.Contains("line number 19"));
}

TEST_F(LogFileTest, AnUnwritableFolderLeavesTheGameWithoutAFile) {
    // The temporary stream closes at the end of this statement, leaving a regular file at the path
    // where a folder is needed.
    std::ofstream(dir_ / "sub") << "a file where the folder should be";
    // Has to exist before the LogFile, because the warning is logged while the file is being
    // opened.
    LogCapture capture;
    LogFile file(path().string(), "h");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Cannot write the log file " + path().string()));
    Log::Info("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
}

}  // namespace
}  // namespace engine
