#pragma once
// A set of clips of one AudioType, of which one is picked at random per play.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/Framework/Audio/AudioType.h"

namespace game {

struct AudioContent {
    AudioType audioType = AudioType::CLICK;
    std::vector<engine::AudioClipPtr> audioClips;  // a clip that failed to load stays empty
    std::vector<std::string> audioClipPaths;       // the catalogue's paths, same order
};

}  // namespace game
