#pragma once
// Interface picture: a sprite (or a plain colour when none) drawn into the RectTransform.
// Filled images show only fillAmount of themselves (horizontal, vertical or radial).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UIImage : public Graphic {
  public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // for colour-only panels: rounded corners in canvas units
    void SetNativeSize();
};

}  // namespace engine
