// The preference store when the world around it misbehaves: another process holds it locked, a
// file-size limit stops writes, the file is damaged when a tool prints it, the disk fills up
// during play, the store cannot be opened at all. Whatever happens: the main thread does not
// wait, nothing the player did is lost once the store is usable again, the log says so once,
// the player is told once on screen, and a print command changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceSimulators.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/data/DataTestSupport.h"
#include "game/robustness/RobustnessSupport.h"
#include "scenes/PrefsDump.h"

namespace {

namespace fs = std::filesystem;
using robustness::GameRun;

// A connection of "another process" to the store file (SQLite locks per connection).
class OtherConnection {
  public:
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }

  private:
    sqlite3* db_ = nullptr;
};

std::vector<std::string> Toasts() {
    auto* sim = dynamic_cast<engine::ToastSimulator*>(&engine::Platform::Get().toast());
    return sim ? sim->History() : std::vector<std::string>{};
}

int Count(const std::vector<std::string>& list, const std::string& text) {
    return static_cast<int>(std::count(list.begin(), list.end(), text));
}

int LogLines(const engine::LogCapture& logs, engine::LogLevel level, const std::string& part) {
    int n = 0;
    for (const auto& e : logs.Entries())
        if (e.level == level && e.text.find(part) != std::string::npos) ++n;
    return n;
}

// Every file of `dir` with its size and a hash of its bytes, as one line each.
std::string Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string bytes = robustness::ReadAll(e.path().string());
        files[e.path().filename().string()] =
            std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>{}(bytes));
    }
    std::string out;
    for (const auto& [name, digest] : files) out += name + " " + digest + "\n";
    return out;
}

// A store locked by another process for a whole boot and some play: the game never waits for
// it (no busy timeout on the main thread), logs the failure once, keeps every change, and
// writes them all once the lock is gone.
TEST(DamagedStore, LockHeldElsewhereDelaysCommitsWithoutLosingThem) {
    gametest::TempDataDir dir;
    {
        GameRun first(dir.path());
        ASSERT_TRUE(first.StartToHome());
    }
    OtherConnection other(game::GamePrefs::StorePath(dir.path()));
    other.Exec("BEGIN IMMEDIATE");
    engine::LogCapture logs;
    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    EXPECT_EQ(game::DataManager::Prefs().BusyTimeoutMs(), 0);
    auto* manager = game::DataManager::Instance();
    manager->GetData<game::DataUser>()->SetMusic(false);
    manager->GetData<game::DataLevel>()->UpdateLevel(game::ModeType::RAINTBOW);
    run.engine().RunFor(2.f, robustness::kDt);
    EXPECT_TRUE(game::DataManager::Prefs().HasUnsavedChanges());
    EXPECT_EQ(LogLines(logs, engine::LogLevel::Error, "database is locked"), 1)
        << "the lock is logged once, not once per commit or retry";
    EXPECT_EQ(Toasts().size(), 0u) << "a lock passes; it is nothing to tell the player";

    other.Exec("COMMIT");
    run.engine().RunFor(1.f, robustness::kDt);
    EXPECT_FALSE(game::DataManager::Prefs().HasUnsavedChanges()) << "retried once free";
    EXPECT_EQ(LogLines(logs, engine::LogLevel::Info, "the kept changes are written"), 1);
    engine::PreferenceStore reader;
    std::string why;
    ASSERT_TRUE(reader.OpenReadOnly(game::GamePrefs::StorePath(dir.path()), why)) << why;
    auto level = game::DecodeStoredText(reader.GetString("DataLevel"));
    ASSERT_TRUE(level.ok);
    EXPECT_EQ(level.json["levelDatas"][0]["indexLevel"], 2);
    auto user = game::DecodeStoredText(reader.GetString("DataUser"));
    ASSERT_TRUE(user.ok);
    EXPECT_EQ(user.json["isMusicOn"], false);
}

// Under a file-size limit (ulimit -f) writes fail as on a full disk instead of the process
// being killed by SIGXFSZ: the capture write leaves no partial file, the store keeps its
// changes pending and names the reason (SQLite reports a disk I/O error). Run in a child
// process: the limit is process-wide.
TEST(DamagedStore, FileSizeLimitMakesWritesFailWithoutKillingTheProcess) {
    gametest::TempDataDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Log::SetConsoleEnabled(false);
        if (!game::GamePrefs::Open(dir.path())) ::_exit(10);
        rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(11);
        const std::string capture = dir.path() + "/RAINTBOW1.jpg";
        const std::string big(256 * 1024, 'x');
        if (engine::FileSystem::WriteFileAtomic(capture, big.data(), big.size())) ::_exit(12);
        if (fs::exists(capture + ".tmp") || fs::exists(capture)) ::_exit(13);
        auto& store = game::GamePrefs::Store();
        std::string reason;
        store.SetFailureListener([&](const std::string& r, bool) { reason = r; });
        store.SetString("blob", big);
        if (store.Save()) ::_exit(14);
        if (reason.empty()) ::_exit(15);
        if (!store.HasUnsavedChanges()) ::_exit(16);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// --dump-prefs opens the store read-only: a damaged file is reported with the reason and left
// exactly as it was (not moved aside, no fresh store beside it); a healthy one is printed and
// left as it was too.
TEST(DamagedStore, DumpChangesNothingAndNamesTheDamage) {
    gametest::TempDataDir dir;
    {
        GameRun run(dir.path());
        ASSERT_TRUE(run.StartToHome());
    }
    const std::string path = game::GamePrefs::StorePath(dir.path());
    {
        const auto before = Snapshot(dir.path());
        std::ostringstream out;
        EXPECT_EQ(scenes::DumpPrefs(dir.path(), out), 0);
        EXPECT_NE(out.str().find("DataUser (string)"), std::string::npos) << out.str();
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
    std::string bytes = robustness::ReadAll(path);
    ASSERT_GT(bytes.size(), 4096u);
    std::fill(bytes.begin() + 100, bytes.end(), '\x5a');  // header kept, pages gone
    robustness::WriteAll(path, bytes);
    const auto before = Snapshot(dir.path());
    std::ostringstream out;
    EXPECT_EQ(scenes::DumpPrefs(dir.path(), out), 1);
    EXPECT_NE(out.str().find("the store is damaged: "), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("0 keys"), std::string::npos) << out.str();
    EXPECT_EQ(Snapshot(dir.path()), before) << "the dump changed the data directory";
}

// Failures the log alone would hide are shown once on screen, and play goes on.
TEST(DamagedStore, StoreThatCannotOpenIsToldOnceAndPlayGoesOn) {
    gametest::TempDataDir dir;
    const std::string notADir = dir.path() + "/file";
    robustness::WriteAll(notADir, "x");
    GameRun run(notADir);
    ASSERT_TRUE(run.StartToHome());
    run.engine().RunFor(1.f, robustness::kDt);
    EXPECT_EQ(Count(Toasts(), game::GamePrefs::kToastNotKept), 1);
    game::DataManager::Instance()->GetData<game::DataUser>()->SetMusic(false);
    run.engine().RunFor(1.f, robustness::kDt);
    EXPECT_EQ(Count(Toasts(), game::GamePrefs::kToastNotKept), 1);
}

TEST(DamagedStore, SavesFailingDuringPlayAreToldOnce) {
    gametest::TempDataDir dir;
    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    OtherConnection other(game::GamePrefs::StorePath(dir.path()));
    other.Exec(
        "CREATE TRIGGER full BEFORE UPDATE ON prefs "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    auto* user = game::DataManager::Instance()->GetData<game::DataUser>();
    for (int i = 0; i < 5; ++i) {
        user->SetMusic(i % 2 == 0);
        run.engine().RunFor(0.5f, robustness::kDt);
    }
    EXPECT_EQ(Count(Toasts(), game::GamePrefs::kToastDiskFull), 1);
    other.Exec("DROP TRIGGER full");
    run.engine().RunFor(0.5f, robustness::kDt);
    EXPECT_FALSE(game::DataManager::Prefs().HasUnsavedChanges());
    EXPECT_TRUE(robustness::GameRun::AtHome());
}

// The WAL is folded into the file while the game runs, on the worker: every few dozen commits
// and at every pause; the main file alone then holds what was committed before.
TEST(DamagedStore, WalIsCheckpointedEveryFewCommitsAndOnPause) {
    gametest::TempDataDir dir;
    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    auto& prefs = game::DataManager::Prefs();
    const int done = game::GamePrefs::CheckpointsDone();
    for (int i = 0; i < game::GamePrefs::kCheckpointEveryCommits; ++i) {
        prefs.SetInt("counter", i);
        ASSERT_TRUE(prefs.Save());
    }
    run.engine().Run(1, robustness::kDt);
    game::GamePrefs::WaitForCheckpoints();
    EXPECT_EQ(game::GamePrefs::CheckpointsDone(), done + 1);
    auto mainFileHolds = [&](int value) {
        const std::string copy = dir.path() + "/copy.sqlite";
        fs::copy_file(game::GamePrefs::StorePath(dir.path()), copy,
                      fs::copy_options::overwrite_existing);
        engine::PreferenceStore c;
        std::string why;
        EXPECT_TRUE(c.OpenReadOnly(copy, why)) << why;
        return c.GetInt("counter", -1) == value;
    };
    EXPECT_TRUE(mainFileHolds(game::GamePrefs::kCheckpointEveryCommits - 1));

    prefs.SetInt("counter", 1000);
    ASSERT_TRUE(prefs.Save());
    run.engine().SetApplicationPaused(true);
    game::GamePrefs::WaitForCheckpoints();
    EXPECT_EQ(game::GamePrefs::CheckpointsDone(), done + 2);
    EXPECT_TRUE(mainFileHolds(1000));
    run.engine().SetApplicationPaused(false);
}

}  // namespace
