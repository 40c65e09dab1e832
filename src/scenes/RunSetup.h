#pragma once
// What the program settles before a game run: where the shipped assets are and the log file
// in the data directory. The asset root found here is stored in engine::FileSystem
// (SetAssetRoot), which every later reader of content asks (FileSystem::AssetRoot/AssetPath).
#include <optional>
#include <string>

#include "scenes/GameScenes.h"

namespace scenes {

// The log file in the data directory; the previous run's is kept as "colorgame.log.1".
inline constexpr const char* kRunLogFile = "colorgame.log";

// "colorgame <version>" and one line per library with the version it runs with.
std::string VersionText();

// Finds the assets (--assets, then installed beside the program, then the build tree's) and
// makes them the asset root. On failure logs every place looked at and returns false.
bool UseShippedAssets(const std::string& requested);

// For a game run: finds the assets and opens the log file (whose header names the version,
// the libraries, the data and the asset folders). Returns the exit code when the game cannot
// start (no assets), nullopt to go on.
std::optional<int> PrepareRun(const LaunchOptions& options);

// Stops writing the log file (the last step of Shutdown).
void CloseRunLog();

}  // namespace scenes
