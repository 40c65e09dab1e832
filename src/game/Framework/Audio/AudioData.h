#pragma once
// One single-clip row of the audio catalogue.
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/Framework/Audio/AudioType.h"

namespace game {

struct AudioData {
    AudioType audioType = AudioType::CLICK;
    engine::AudioClipPtr audioClip;  // empty when the file could not be loaded
    std::string audioClipPath;       // the catalogue's path, kept for tools and log lines

    AudioData() = default;
    AudioData(AudioType type, engine::AudioClipPtr clip)
        : audioType(type), audioClip(std::move(clip)) {}
};

}  // namespace game
