/*
 * Turns the catalogue's JSON into clips that can be looked up by sound type. FromJson resolves
 * each row's type and loads its clips, keeping a row even when its clip is null. InitDic then
 * copies the single-clip rows into dicClips, which is all GetClip looks at, so it must run between
 * FromJson and the first GetClip. GetRandomClip reads audioRandomAsset directly and needs no such
 * step.
 */
#include "game/Framework/Audio/AudioAsset.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

// try_emplace keeps an existing entry, so a second run changes nothing for known types. A first
// row whose clip is null still claims its type: a later row of that type is not used, and GetClip
// returns null without logging.
void AudioAsset::InitDic() {
    for (const AudioData& row : audioDataSet) dicClips.try_emplace(row.audioType, row.audioClip);
}

engine::AudioClipPtr AudioAsset::GetClip(AudioType audioType) const {
    auto it = dicClips.find(audioType);
    if (it != dicClips.end()) return it->second;
    engine::Log::Error("Missing audio type :" + ToString(audioType));
    return nullptr;
}

// The search ends at the first set of the type, even an empty one. A null result can also be a
// clip of the set that did not load.
engine::AudioClipPtr AudioAsset::GetRandomClip(AudioType audioType) const {
    for (const AudioContent& set : audioRandomAsset) {
        if (set.audioType != audioType) continue;
        if (set.audioClips.empty()) return nullptr;
        const int count = static_cast<int>(set.audioClips.size());
        return set.audioClips[static_cast<size_t>(engine::Random::Range(0, count))];
    }
    return nullptr;
}

namespace {

using Json = nlohmann::ordered_json;

// The row's type by name, else by value; nullopt (and a problem line) when neither is known.
std::optional<AudioType> RowType(const Json& row, const std::string& where,
                                 const std::function<void(std::string)>& problem) {
    // A row with name "CLICK" and value 5 gives CLICK plus a problem line, since CLICK is 2. An
    // unknown name with value 5 gives DrawPaint, and no line, because type and value then agree.
    std::string name;
    int value = 0;
    json_read::Member(row, "audioType", name);
    const bool hasValue = json_read::Member(row, "value", value);
    std::optional<AudioType> type = AudioTypeFromString(name);
    if (!type && hasValue) type = AudioTypeFromValue(value);
    if (!type) {
        problem(where + ": unknown audioType \"" + name + "\"");
        return std::nullopt;
    }
    if (hasValue && static_cast<int>(*type) != value)
        problem(where + ": value " + std::to_string(value) + " does not match " + ToString(*type) +
                "; the name is used");
    return type;
}

// The pointer refers into `audio` and is valid only as long as that object is.
const Json* List(const Json& audio, const char* key) {
    if (!audio.is_object()) return nullptr;
    auto it = audio.find(key);
    return it != audio.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::shared_ptr<AudioAsset> AudioAsset::FromJson(const nlohmann::ordered_json& audio,
                                                 const AudioClipResolver& clips,
                                                 std::vector<std::string>* problems) {
    auto asset = std::make_shared<AudioAsset>();
    std::function<void(std::string)> problem = [problems](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    // Having no resolver or an empty path is not a problem here, so neither adds a line; only a
    // path that was tried and gave no clip does.
    auto load = [&](const std::string& path, const std::string& where) -> engine::AudioClipPtr {
        if (!clips || path.empty()) return nullptr;
        engine::AudioClipPtr clip = clips(path);
        if (!clip) problem(where + ": clip " + path + " did not load");
        return clip;
    };

    if (const Json* rows = List(audio, "audioDataSet")) {
        for (size_t i = 0; i < rows->size(); ++i) {
            const std::string where = "audio.audioDataSet[" + std::to_string(i) + "]";
            auto type = RowType((*rows)[i], where, problem);
            if (!type) continue;
            AudioData data;
            data.audioType = *type;
            // A row without a path is reported but still added, with a null clip.
            if (!json_read::Member((*rows)[i], "audioClip", data.audioClipPath))
                problem(where + ": names no audioClip");
            data.audioClip = load(data.audioClipPath, where);
            asset->audioDataSet.push_back(std::move(data));
        }
    } else {
        problem("audio.audioDataSet is missing or not a list");
    }

    // This list is optional: unlike audioDataSet, its absence is not reported.
    if (const Json* rows = List(audio, "audioRandomAsset")) {
        for (size_t i = 0; i < rows->size(); ++i) {
            const std::string where = "audio.audioRandomAsset[" + std::to_string(i) + "]";
            auto type = RowType((*rows)[i], where, problem);
            if (!type) continue;
            AudioContent set;
            set.audioType = *type;
            json_read::Member((*rows)[i], "audioClips", set.audioClipPaths);
            // Null clips are pushed too, so audioClips[i] belongs to audioClipPaths[i]. If the
            // second of three paths fails, the set holds clip, null, clip.
            for (const std::string& path : set.audioClipPaths)
                set.audioClips.push_back(load(path, where));
            asset->audioRandomAsset.push_back(std::move(set));
        }
    }
    return asset;
}

}  // namespace game
