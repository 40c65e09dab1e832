/*
 * Owns the process-wide preference store and keeps its file up to date without making the main
 * thread wait. Open closes any earlier store, opens the file and starts a worker that folds the
 * WAL through its own connection; if opening fails, an in-memory store takes over. Maintain,
 * called per frame, shows waiting toasts, retries failed commits and requests checkpoints. Close
 * stops the worker before the final save and checkpoint.
 */
#include "game/Framework/Data/GamePrefs.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {
namespace {
// Folds the WAL of one store file into it, on its own thread, when asked.
class CheckpointWorker {
  public:
    explicit CheckpointWorker(std::string path)
        : path_(std::move(path)), thread_([this] { Run(); }) {}
    // A stop takes precedence over a waiting request, which is then dropped, while a checkpoint
    // already running is finished before join returns.
    ~CheckpointWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // Both flags are needed: a request may be waiting that the worker has not picked up, or
        // one may be in progress with requested_ already cleared.
        idle_.wait(lock, [this] { return !requested_ && !running_; });
    }
    int Done() {
        std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            // Cleared before the work starts, so a request made during a checkpoint causes one
            // more pass. Several requests in that time merge into one.
            requested_ = false;
            running_ = true;
            // Unlocked during the file work, so Request and Done do not wait for the disk.
            lock.unlock();
            (void)engine::PreferenceStore::CheckpointFile(path_);
            lock.lock();
            running_ = false;
            // Counts finished passes whatever their result, which is discarded above.
            ++done_;
            idle_.notify_all();
        }
    }
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool stop_ = false, requested_ = false, running_ = false;
    int done_ = 0;
    // Declared last because members are initialised in declaration order: Run uses the mutex,
    // conditions and flags as soon as the thread starts.
    std::thread thread_;
};

struct State {
    std::unique_ptr<engine::PreferenceStore> store;
    std::string dataDir;
    std::unique_ptr<CheckpointWorker> checkpoints;
    // Far in the past, so the first retry after a failed commit is not held back by the interval.
    double lastAttempt = -1e9;
    int commitsAtCheckpoint = 0;
    std::set<std::string> toastsShown;
    std::vector<std::string> pendingToasts;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// Adds a slash only when needed: "data" and "data/" both give "data/prefs.sqlite". An empty
// directory gives the bare file name.
std::string GamePrefs::StorePath(const std::string& dataDir) {
    if (dataDir.empty()) return kFileName;
    return dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;
}

bool GamePrefs::Open(const std::string& dataDir) {
    Close();
    auto store = std::make_unique<engine::PreferenceStore>();
    const std::string path = StorePath(dataDir);
    // The order matters: an empty directory counts as a failure, and the store is opened only once
    // its directory exists.
    if (dataDir.empty() || !engine::FileSystem::CreateDirectories(dataDir) ||
        !store->Open(path, kBusyTimeoutMs)) {
        engine::Log::Error("GamePrefs: cannot open the preference store at \"" + path +
                           "\"; this run keeps its data in memory only");
        OpenInMemory();
        ShowProblemOnce(kToastNotKept);
        return false;
    }
    store->SetFailureListener([](const std::string& reason, bool locked) {
        // A lock held elsewhere passes; Maintain commits again until it does.
        if (locked) return;
        ShowProblemOnce(reason.find("disk is full") != std::string::npos ? kToastDiskFull
                                                                         : kToastNotSaved);
    });
    S().store = std::move(store);
    S().dataDir = dataDir;
    S().checkpoints = std::make_unique<CheckpointWorker>(path);
    S().commitsAtCheckpoint = 0;
    return true;
}

void GamePrefs::OpenInMemory() {
    Close();
    auto store = std::make_unique<engine::PreferenceStore>();
    // An in-memory SQLite database only fails when memory is exhausted.
    if (!store->OpenInMemory()) engine::Log::Error("GamePrefs: cannot open an in-memory store");
    S().store = std::move(store);
    S().dataDir.clear();
}

// The toast records are kept, so a problem already shown is not shown again after reopening.
void GamePrefs::Close() {
    auto& s = S();
    if (!s.store) return;
    // The worker's connection goes first, so that the last checkpoint below runs alone.
    s.checkpoints.reset();
    if (s.store->IsOpen()) {
        if (!s.store->Save()) engine::Log::Error("GamePrefs: the last changes could not be saved");
        if (!s.store->Path().empty() && !s.store->Checkpoint())
            engine::Log::Warning("GamePrefs: checkpoint on close failed");
        s.store->Close();
    }
    s.store.reset();
    s.dataDir.clear();
}

bool GamePrefs::IsOpen() {
    return S().store && S().store->IsOpen();
}

engine::PreferenceStore& GamePrefs::Store() {
    if (!IsOpen()) {
        engine::Log::Warning(
            "GamePrefs: the preference store was used before it was opened; using an in-memory "
            "store (call game::GamePrefs::Open(dataDir) at boot)");
        OpenInMemory();
    }
    return *S().store;
}

const std::string& GamePrefs::DataDirectory() {
    return S().dataDir;
}

void GamePrefs::Maintain(double now) {
    auto& s = S();
    if (!s.pendingToasts.empty() && engine::Platform::Exists()) {
        // The list is emptied before the loop, because ShowProblemOnce may append to it.
        for (const std::string& text : std::exchange(s.pendingToasts, {})) ShowProblemOnce(text);
    }
    if (!IsOpen()) return;
    // Unsaved changes alone are no reason to commit, since setters wait for the next Save; only a
    // failed save is retried. After an attempt at 10.0 the next comes at 10.25 or later.
    if (s.store->HasUnsavedChanges() && s.store->FailedSaves() > 0 &&
        now - s.lastAttempt >= kRetryInterval) {
        s.lastAttempt = now;
        (void)s.store->Save();  // logs once per run of failures
    }
    if (s.checkpoints && s.store->CommitCount() - s.commitsAtCheckpoint >= kCheckpointEveryCommits)
        RequestCheckpoint();
}

void GamePrefs::RequestCheckpoint() {
    auto& s = S();
    if (!s.checkpoints) return;
    // Restarting the count here also covers requests made outside Maintain: after one at commit
    // 120, the next automatic one is due at 170.
    s.commitsAtCheckpoint = s.store ? s.store->CommitCount() : 0;
    s.checkpoints->Request();
}

void GamePrefs::WaitForCheckpoints() {
    if (S().checkpoints) S().checkpoints->WaitIdle();
}

int GamePrefs::CheckpointsDone() {
    return S().checkpoints ? S().checkpoints->Done() : 0;
}

void GamePrefs::ShowProblemOnce(const std::string& text) {
    if (!S().toastsShown.insert(text).second) return;
    if (!engine::Platform::Exists()) {
        // Boot opens the store before the platform exists; the toast waits for it.
        S().toastsShown.erase(text);
        S().pendingToasts.push_back(text);
        return;
    }
    engine::Platform::Get().toast().Show(text);
}

}  // namespace game
