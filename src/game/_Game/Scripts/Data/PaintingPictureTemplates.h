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
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

namespace engine {
class Transform;
}

namespace game {

class ContentCatalogue;
class PaintingPictureLevel;
struct PaintingPictureContent;
struct PictureShape;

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
    // Every picture a build of `picture` loads, in the order a player needs them.
    static std::vector<engine::SvgRequest> SpriteRequests(const PictureShape& picture);
    // A picture being made ready on the engine's worker: its sprites rasterising
    // (SpriteLoader::Prefetch) and every layer's coverage outline cut into pieces, the two
    // costs that otherwise freeze the frame that opens it (~200 ms cold, ~11 ms warm).
    struct Preparation {
        std::string file;  // empty: nothing prepared
        std::vector<PolygonControl::PreparedShapes> pieces;
        // Pictures and pieces all done (a build then neither rasterises nor waits).
        bool Ready() const;
    };
    // Starts both for `content`; a file that cannot be read prepares nothing (logged).
    static Preparation Prepare(const PaintingPictureContent& content);
    // Hands each layer of a freshly built `level` the pieces prepared for its outline; a layer
    // whose outline differs (the picture was placed elsewhere) cuts its own as before.
    static void UsePieces(PaintingPictureLevel& level, const Preparation& preparation);
    // The file a content entry's pictures are read from.
    static std::string FileOf(const PaintingPictureContent& content);

    // The album item pictures: the outline of an unfinished picture, the whole finished one.
    // `fitPixels` > 0: rasterised so the whole picture fits a square of that many pixels, the
    // size a list shows it at (a thumbnail at the level's resolution is 9 MB each); <= 0:
    // at the level's own resolution.
    static engine::SpritePtr Outline(const PaintingPictureContent& content, int fitPixels = 0);
    static engine::SpritePtr Icon(const PaintingPictureContent& content, int fitPixels = 0);
};

}  // namespace game
