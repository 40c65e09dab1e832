#pragma once
// The game's one preference store and its data directory.
//
// Boot code opens it once (GamePrefs::Open with the data directory; the file is
// "<dataDir>/prefs.sqlite") before any scene is built; game code reaches it through
// GamePrefs::Store() (or DataManager::Prefs(), the same object) for the keys it owns
// ("rainbown_lv", "TutorialShowed", "done_rate_us", ...). Setters stay in memory until the
// next Save(); DataManager::SaveData saves at once.
//
// Lifetime: process-wide, from Open until Close (or the end of the process). Main thread only.
// Reading the store before Open is a set-up slip that must not lose the run: an in-memory store
// is opened then, with a warning that names the fix.
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace game {

class GamePrefs {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";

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
};

}  // namespace game
