#pragma once
// Base of the read-only catalogue assets that the data manager holds and finds by type
// (a lookup is a dynamic_cast over its list, so every asset kind must derive from this).
// Assets are built once by ContentCatalogue, shared through shared_ptr and never changed
// while the game runs.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class AudioClip;
}

namespace game {

using AudioClipPtr = std::shared_ptr<engine::AudioClip>;

class GameAsset {
  public:
    virtual ~GameAsset() = default;

  protected:
    GameAsset() = default;
    GameAsset(const GameAsset&) = default;
    GameAsset& operator=(const GameAsset&) = default;
};

// What the catalogue asks of the renderer and the audio back end. The catalogue only knows
// file paths; turning them into sprites and clips is left to whoever builds the game, so
// tests and the content validator can load the catalogue without a renderer.
struct SpriteRequest {
    std::string path;       // absolute (or asset-root-relative) file path
    std::string elementId;  // "" for the whole document, otherwise e.g. "strokes"
    float worldWidth = 0;   // wanted width in world units; 0 when shown only in the UI
};
using SpriteResolver = std::function<engine::SpritePtr(const SpriteRequest&)>;
using AudioClipResolver = std::function<AudioClipPtr(const std::string& path)>;

}  // namespace game
