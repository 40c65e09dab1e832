#pragma once
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

class SpriteRenderer : public Renderer {
  public:
    SpritePtr sprite() const { return sprite_; }
    void set_sprite(SpritePtr s) {
        sprite_ = std::move(s);
        MarkChanged();
    }
    Color color() const { return color_; }
    void set_color(Color c) {
        color_ = c;
        MarkChanged();
    }
    bool flipX = false, flipY = false;

    Color EffectiveColor() const override;
    Rect bounds() const override;

  private:
    SpritePtr sprite_;
    Color color_ = Color::White();
};

// Shapes a clip region from its sprite's alpha (pixels with alpha > alphaCutoff). Renderers
// with VisibleInsideMask draw only inside it.
class SpriteMask : public Component {
  public:
    SpritePtr sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default", backSortingLayerName = "Default";
    int frontSortingOrder = 0, backSortingOrder = 0;
    Rect bounds() const;
    // Whether world point p is inside the mask's shape.
    bool Contains(Vec2 worldPoint) const;
};

// Lets go of the sprites of every sprite renderer and mask under `root` (inactive ones too),
// so that their pixels can be freed now rather than when a scheduled Destroy commits at the
// end of the frame: a level replaced by the next one would otherwise still hold its pictures
// while the next one rasterises its own, and the two together make the memory peak.
void ReleaseSprites(GameObject* root);
// Drops `sprites` (emptied). Where that frees a picture, its object goes now and its pages are
// given back to the system on the engine's worker: for a level's pictures that page freeing
// took several milliseconds of the frame; the heap's free pages follow them there. Without an
// engine the pages go at once. Main thread.
void DropSprites(std::vector<SpritePtr>& sprites);

}  // namespace engine
