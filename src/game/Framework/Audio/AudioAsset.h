#pragma once
// The audio catalogue: one clip per AudioType (audioDataSet; the first row of a type wins) and
// clip sets for random choice (audioRandomAsset). dicClips is the lookup built by InitDic.
// Built once (FromJson or by hand) and then only read; InitDic is run by AudioManager::OnInit.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "game/Framework/Audio/AudioContent.h"
#include "game/Framework/Audio/AudioData.h"
#include "game/Framework/Audio/AudioType.h"
#include "game/_Game/Scripts/Data/GameAsset.h"

namespace game {

class AudioAsset : public GameAsset {
  public:
    std::vector<AudioData> audioDataSet;
    std::vector<AudioContent> audioRandomAsset;
    std::map<AudioType, engine::AudioClipPtr> dicClips;  // not stored

    // Adds each row of audioDataSet whose type is not in dicClips yet, in order.
    void InitDic();
    // The single clip of `audioType`; nullptr with the error "Missing audio type :<name>"
    // when dicClips has none.
    engine::AudioClipPtr GetClip(AudioType audioType) const;
    // A uniformly random clip of the first set of `audioType`; nullptr (no log) when there is
    // no set or it is empty.
    engine::AudioClipPtr GetRandomClip(AudioType audioType) const;

    // Built from the catalogue's "audio" object: "audioDataSet" rows {audioType, value,
    // audioClip: path} and "audioRandomAsset" rows {audioType, value, audioClips: [paths]}.
    // The type is read by name, else by value. `clips` turns a path into a clip (usually
    // engine::AudioClip::Load on the asset path); without it only the paths are kept. Rows
    // with an unknown type are skipped; problems (if given) gets a line for each skipped row
    // and each clip that did not load. Never throws.
    static std::shared_ptr<AudioAsset> FromJson(const nlohmann::ordered_json& audio,
                                                const AudioClipResolver& clips,
                                                std::vector<std::string>* problems = nullptr);
};

}  // namespace game
