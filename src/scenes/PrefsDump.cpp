#include "scenes/PrefsDump.h"

#include "engine/core/FileSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Data/StoredFormat.h"

namespace scenes {

int DumpPrefs(const std::string& dataDir, std::ostream& out) {
    const std::string path = game::GamePrefs::StorePath(dataDir);
    if (!engine::FileSystem::Exists(path)) {
        out << "No stored preferences at " << path << "\n";
        return 0;
    }
    // Printing changes nothing: a damaged store is reported, not moved aside and replaced
    // (the game does that on its next start, keeping the damaged file as evidence).
    engine::PreferenceStore store;
    std::string why;
    if (!store.OpenReadOnly(path, why)) {
        out << "Cannot read the preference store at " << path << ": " << why << "\n";
        return 1;
    }
    const auto entries = store.Keys();
    out << path << ": " << entries.size() << (entries.size() == 1 ? " key" : " keys") << "\n";
    for (const auto& e : entries) {
        out << e.key << " (" << e.TypeName() << ") = " << e.ValueText() << "\n";
        if (e.Type() != engine::PreferenceType::String) continue;
        game::DecodeResult decoded = game::DecodeStoredText(std::get<std::string>(e.value));
        if (decoded.ok && !decoded.empty) out << "    json: " << decoded.json.dump() << "\n";
    }
    return 0;
}

}  // namespace scenes
