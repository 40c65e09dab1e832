/*
 * Stores and reads back a level's recording as a small JSON file in the capture directory. Save is
 * given the finished save name, while Exists and Load build the same name from mode and level
 * through CaptureHelper, so the picture and its recording share one stem. An empty path stands for
 * a store without a directory, and each method checks for it before touching the disk.
 */
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/Framework/Data/StoredFormat.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"

namespace game {

std::string LapseStore::PathFor(const std::string& saveName) {
    const std::string dir = CaptureHelper::StoreDirectory();
    return dir.empty() ? std::string() : dir + saveName + ".lapse";
}

bool LapseStore::Save(const std::string& saveName, const std::string& content,
                      const std::string& lapse) {
    const std::string path = PathFor(saveName);
    if (path.empty()) {
        engine::Log::Error("LapseStore: no data directory; " + saveName + ".lapse not stored");
        return false;
    }
    StoredJson j = StoredJson::object();
    j["content"] = content;
    j["lapse"] = lapse;
    // Written beside and renamed over, so a kill never leaves half a file.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, and the flush shows a failed write
        // while the earlier recording is still in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        if (!out.flush()) {
            engine::Log::Error("LapseStore: cannot write " + temp);
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::Log::Error("LapseStore: cannot replace " + path);
        return false;
    }
    return true;
}

bool LapseStore::Exists(ModeType mode, int levelNumber) {
    const std::string path = PathFor(CaptureHelper::SaveName(mode, levelNumber));
    return !path.empty() && engine::FileSystem::Exists(path);
}

std::optional<StoredLapse> LapseStore::Load(ModeType mode, int levelNumber) {
    const std::string path = PathFor(CaptureHelper::SaveName(mode, levelNumber));
    if (path.empty() || !engine::FileSystem::Exists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Size and nesting are measured on the raw text, before the parser has to build anything from
    // it.
    if (text.size() > kMaxStoredTextSize || JsonNestingDepth(text) > kMaxJsonDepth) {
        engine::Log::Error("LapseStore: " + path + " is too large or too deep; not replayed");
        return std::nullopt;
    }
    // Exceptions are switched off, so malformed text comes back as a discarded value, which is
    // tested before its members are read.
    StoredJson j = StoredJson::parse(text, nullptr, false);
    StoredLapse stored;
    if (j.is_discarded() || !ReadMember(j, "content", stored.content) ||
        !ReadMember(j, "lapse", stored.lapse)) {
        engine::Log::Error("LapseStore: " + path + " cannot be read; not replayed");
        return std::nullopt;
    }
    return stored;
}

}  // namespace game
