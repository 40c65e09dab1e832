#pragma once
// The geometry of an album picture (docs/CONTENT.md §3), read from its SVG: one LayerShape per
// "layer…" group with at least one usable closed region, in file order. PaintingPictureTemplates
// builds the picture's objects and sprites from it; it is kept apart so that reading and
// framing a picture can be checked without an engine.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Polygon.h"

namespace game {

struct LayerShape {
    std::string id;
    engine::Color color;
    std::vector<engine::PolygonPath> outlines;     // world units
    std::vector<engine::PolygonPath> svgOutlines;  // viewBox units, y down
    engine::Rect svgBounds;
};

// Where and how large a layer's sprites are drawn.
struct LayerFrame {
    engine::Rect box;     // viewBox units: the layer's bounds plus a margin of a few pixels
    float pixelsPerUnit;  // sprite pixels per world unit
    int pixelWidth;       // sprite width in pixels, at most kMaxLayerPixels (so is the height)
    engine::Vec2 centre;  // world position of the box centre
};

struct PictureShape {
    // A layer is rasterised at most this many pixels on its longer side.
    static constexpr int kMaxLayerPixels = 4096;

    std::string file;
    engine::Rect viewBox;
    engine::Affine svgToWorld;
    std::vector<LayerShape> layers;

    // nullptr (logged) when the file cannot be read or has no usable layer; a layer without a
    // usable closed region is left out with a log line (the validator names it).
    static std::shared_ptr<PictureShape> Load(const std::string& file);
    static std::shared_ptr<PictureShape> Parse(std::string_view svgText, const std::string& file);

    // The layer's frame at the pixel density the camera shows it at when it frames the layer
    // on the 1080 x 1920 reference screen.
    LayerFrame Frame(const LayerShape& layer) const;
    // An SVG document whose view box is `box`, holding the layer's regions filled white
    // (silhouette) or with the blinking hatch.
    static std::string LayerSvg(const LayerShape& layer, engine::Rect box, bool hatch,
                                engine::Vec2 tiling);
};

}  // namespace game
