/*
 * Settles where the shipped assets are and keeps the log of a game run. UseShippedAssets and
 * PrepareRun search through the same helper, report a failure with the same lines, and on success
 * store the folder in engine::FileSystem. Only PrepareRun opens a log, which lives in one
 * function-local static until CloseRunLog.
 */
#include "scenes/RunSetup.h"

#include <ctime>
#include <memory>

#include "engine/about/LibraryVersions.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "scenes/DataDirectory.h"

namespace scenes {
namespace {
// Also handed to the asset search, so a change here affects more than the printed text.
constexpr const char* kAppName = "colorgame";

// The run's log file, from PrepareRun to CloseRunLog.
std::unique_ptr<engine::LogFile>& RunLog() {
    // Null before PrepareRun and after CloseRunLog.
    static std::unique_ptr<engine::LogFile> log;
    return log;
}

engine::AssetLocator::Result FindAssets(const std::string& requested) {
    return engine::AssetLocator::Find(
        engine::AssetLocator::Places(requested, kAppName, engine::AssetLocator::ProgramDir()),
        game::ContentCatalogue::kFileName);
}

void ReportMissingAssets(const engine::AssetLocator::Result& result) {
    engine::Log::Error(std::string("colorgame: cannot find the game's assets (a folder with ") +
                       game::ContentCatalogue::kFileName + "); looked at:");
    for (const auto& line : result.report) engine::Log::Error("  " + line);
    engine::Log::Error("colorgame: name the asset folder with --assets DIR");
}

std::string StartTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Fills the caller's struct instead of the buffer that localtime shares across the process.
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %z", &tm);
    return buf;
}
}  // namespace

std::string VersionText() {
    std::string text = std::string(kAppName) + " " + COLORGAME_VERSION + "\n";
    for (const auto& lib : engine::LibraryVersions::Runtime())
        text += lib.name + " " + lib.version + "\n";
    return text;
}

bool UseShippedAssets(const std::string& requested) {
    auto found = FindAssets(requested);
    if (!found.root) {
        ReportMissingAssets(found);
        return false;
    }
    engine::FileSystem::SetAssetRoot(*found.root);
    return true;
}

std::optional<int> PrepareRun(const LaunchOptions& options) {
    // The search runs before the log opens because the header names its result. A failure is
    // reported only further down, once the log exists, so that those lines reach the file too.
    auto found = FindAssets(options.assetDir);
    const std::string dataDir = ResolveDataDirectory(options.dataDir);
    const std::string header = std::string(kAppName) + " " + COLORGAME_VERSION + ", started " +
                               StartTime() + "\nlibraries: " + engine::LibraryVersions::OneLine() +
                               "\ndata: " + dataDir +
                               "\nassets: " + found.root.value_or("(not found)");
    RunLog() = std::make_unique<engine::LogFile>(dataDir + "/" + kRunLogFile, header);
    if (!found.root) {
        ReportMissingAssets(found);
        CloseRunLog();
        return 1;
    }
    engine::FileSystem::SetAssetRoot(*found.root);
    return std::nullopt;
}

void CloseRunLog() {
    // Resetting an empty pointer does nothing, so a call after a failed PrepareRun, which has
    // already closed the log, is fine.
    RunLog().reset();
}

}  // namespace scenes
