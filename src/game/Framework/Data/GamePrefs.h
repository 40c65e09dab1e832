#pragma once
// The game's one preference store and its data directory.
//
// Boot code opens it once (GamePrefs::Open with the data directory; the file is
// "<dataDir>/prefs.sqlite") before any scene is built; game code reaches it through
// GamePrefs::Store() (or DataManager::Prefs(), the same object) for the keys it owns
// ("rainbown_lv", "TutorialShowed", "done_rate_us", ...). Setters stay in memory until the
// next Save(); DataManager::SaveData saves at once.
//
// The main thread never waits for the file: another process holding the store locked makes a
// commit fail at once (busy timeout 0) instead of stalling the frame; the change stays pending
// and Maintain() (called every frame by the data manager) commits it again a little later. The
// WAL is folded into the file on a worker thread with a connection of its own, every
// kCheckpointEveryCommits commits and whenever RequestCheckpoint() asks (the pause hook).
// A failure the player would otherwise never notice (the store cannot be opened, the disk is
// full) is shown once per run as a toast through the platform's IToast.
//
// Lifetime: process-wide, from Open until Close (or the end of the process). Main thread only,
// apart from the checkpoint worker, which shares nothing with the store but its file name.
// Reading the store before Open is a set-up slip that must not lose the run: an in-memory store
// is opened then, with a warning that names the fix.
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace game {

class GamePrefs {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";
    // How long a commit may wait for a lock held elsewhere: none, on the main thread.
    static constexpr int kBusyTimeoutMs = 0;
    // Seconds of real time between two attempts to commit changes that a failed commit left.
    static constexpr double kRetryInterval = 0.25;
    static constexpr int kCheckpointEveryCommits = 50;
    static constexpr const char* kToastNotKept = "Progress will not be kept in this run";
    static constexpr const char* kToastDiskFull = "The disk is full: progress is not being saved";
    static constexpr const char* kToastNotSaved = "Progress cannot be saved right now";

    // Opens "<dataDir>/prefs.sqlite" (the directory is created when missing). On failure the
    // reason is logged, an in-memory store is used instead (nothing will persist) and the
    // result is false.
    [[nodiscard]] static bool Open(const std::string& dataDir);
    // A store that lives in memory only (tests, tools); DataDirectory() becomes empty.
    static void OpenInMemory();
    // Saves what is pending, checkpoints and closes. Store() afterwards opens in memory.
    static void Close();
    static bool IsOpen();

    static engine::PreferenceStore& Store();
    // The directory given to Open ("" for an in-memory store): the device's persistent data
    // directory for files the game writes beside the store.
    static const std::string& DataDirectory();
    // "<dataDir>/prefs.sqlite".
    static std::string StorePath(const std::string& dataDir);

    // Per frame: commits what a failed commit left once kRetryInterval has passed since the
    // last attempt (`now` in seconds of real time), and asks for a checkpoint every
    // kCheckpointEveryCommits commits.
    static void Maintain(double now);
    // Asks the worker to fold the WAL into the file; returns at once.
    static void RequestCheckpoint();
    // Waits until the worker has no checkpoint to do (tests, shutdown).
    static void WaitForCheckpoints();
    // Checkpoints the worker has finished since Open.
    static int CheckpointsDone();
    // Shows `text` as a toast, once per run (later calls with the same text do nothing).
    static void ShowProblemOnce(const std::string& text);
};

}  // namespace game
