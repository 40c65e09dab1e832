#pragma once
// What Boot loads once for the whole run and the scene builders share: the content catalogue
// and the audio and pool assets built from its "audio" and "pools" sections. Either may be null
// when the content could not be read (logged by the loaders); the builders then go on without it.
#include <memory>

namespace game {
class AudioAsset;
class ContentCatalogue;
class PoolAsset;
}  // namespace game

namespace scenes {

struct BootContent {
    std::shared_ptr<game::ContentCatalogue> catalogue;
    std::shared_ptr<game::AudioAsset> audio;
    std::shared_ptr<game::PoolAsset> pools;
    // False when the run was asked to start no ad SDK.
    bool adsEnabled = true;
};

}  // namespace scenes
