#include "game/Framework/Data/GamePrefs.h"

#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace game {
namespace {
struct State {
    std::unique_ptr<engine::PreferenceStore> store;
    std::string dataDir;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string GamePrefs::StorePath(const std::string& dataDir) {
    if (dataDir.empty()) return kFileName;
    return dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;
}

bool GamePrefs::Open(const std::string& dataDir) {
    Close();
    auto store = std::make_unique<engine::PreferenceStore>();
    const std::string path = StorePath(dataDir);
    if (dataDir.empty() || !engine::FileSystem::CreateDirectories(dataDir) || !store->Open(path)) {
        engine::Log::Error("GamePrefs: cannot open the preference store at \"" + path +
                           "\"; this run keeps its data in memory only");
        OpenInMemory();
        return false;
    }
    S().store = std::move(store);
    S().dataDir = dataDir;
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

void GamePrefs::Close() {
    auto& s = S();
    if (!s.store) return;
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

}  // namespace game
