#pragma once
// Turns the album pictures of the catalogue into object templates, one per picture, registered
// under the picture's file ("album/01.svg"). A template builds, from the picture's SVG
// (docs/CONTENT.md §3):
//  - the root object with PaintingPictureLevel and a polygon collider over the whole view
//    box: the paintable area a press must begin on;
//  - `_icon`: the whole file (inactive; the album shows it for a finished picture);
//  - `_outline`: the "outline" group, drawn over every layer; its bounds frame the picture;
//  - per layer group, in file order, a SpriteRendererContent with its white silhouette as
//    main sprite and mask, a blinking hatch as pattern, the layer's colour (its data-color)
//    and a coverage outline made of all its closed regions;
//  - the pen holder (PenControl).
// Layer sprites are rasterised at the pixel density the camera shows the layer at when it
// frames it on the 1080 x 1920 reference screen, so they stay sharp without wasting memory;
// the sprite loader caches them, so opening a picture again costs no rasterising.
//
// A picture whose file cannot be read gets no template (logged). Main thread; needs a live
// engine.
#include <string>

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"

namespace engine {
class Transform;
}

namespace game {

class ContentCatalogue;
class PaintingPictureLevel;
struct PaintingPictureContent;

class PaintingPictureTemplates {
  public:
    // Whole-document pixel width of the icon and outline sprites.
    static constexpr int kPicturePixelWidth = 1536;

    // One template per catalogue picture; writes the prefabs back into the entries. Returns
    // the number registered.
    static int RegisterAll(ContentCatalogue& catalogue);
    // A live picture level under `parent` built from `svgFile`; nullptr when the file is
    // unusable (logged).
    static PaintingPictureLevel* Build(const std::string& svgFile, engine::Transform* parent);

    // The album item pictures: the outline of an unfinished picture, the whole finished one.
    // `fitPixels` > 0: rasterised so the whole picture fits a square of that many pixels, the
    // size a list shows it at (a thumbnail at the level's resolution is 9 MB each); <= 0:
    // at the level's own resolution.
    static engine::SpritePtr Outline(const PaintingPictureContent& content, int fitPixels = 0);
    static engine::SpritePtr Icon(const PaintingPictureContent& content, int fitPixels = 0);
};

}  // namespace game
