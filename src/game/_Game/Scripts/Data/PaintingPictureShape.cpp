/*
 * Reads the layers of an album SVG as outlines and writes single layers back out as small SVG
 * documents for rasterising. Load passes the text to Parse, which keeps the outlines in world
 * units for colliders and in viewBox units for drawing. Frame then chooses a layer's box and pixel
 * density, and that box is what LayerSvg expects, so both work in viewBox units. A faulty layer is
 * dropped on its own, while too many points or no layer left rejects the whole picture.
 */
#include "game/_Game/Scripts/Data/PaintingPictureShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/svg/SvgDocument.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"

namespace game {

using engine::Vec2;

namespace {

// Camera framing on the reference screen decides each layer's pixel density.
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;
// Limits for Frame. On a screen 1920 high, a framing size of 4 gives 1920 / (2 * 4) = 240 and a
// size of 16 gives 60; closer or wider framing stays at those values.
constexpr float kMinPixelsPerUnit = 60.f;
constexpr float kMaxPixelsPerUnit = 240.f;
// Hatch tile in SVG units (times the layer's tiling).
constexpr float kHatchTile = 28.f;
const char* kHatchColour = "#9DB4CF";

// Every digit a float holds: a layer a fraction of a unit across keeps its size and its shape.
std::string Fmt(float v) {
    // Nine significant digits with sign, point and exponent take at most 15 characters, as in
    // -1.17549435e-38, so the buffer cannot cut a number short.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

engine::Rect BoundsOf(const std::vector<engine::PolygonPath>& paths) {
    // The box starts inside out so that the first point sets all four edges. Points (2, 3) and
    // (10, 7) give x 2, y 3, width 8, height 4.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& p : paths)
        for (Vec2 v : p) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    // Still inside out means there was no point at all; the result is then an empty rectangle.
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::shared_ptr<PictureShape> PictureShape::Load(const std::string& file) {
    auto text = engine::FileSystem::ReadText(file, engine::SvgParseOptions{}.maxBytes);
    if (!text) return nullptr;
    return Parse(*text, file);
}

std::shared_ptr<PictureShape> PictureShape::Parse(std::string_view svgText,
                                                  const std::string& file) {
    engine::SvgParseOptions options;
    // Frame derives its scale from the same constant. The two must agree, or sprites and outlines
    // would differ in size.
    options.worldWidth = kLevelWorldWidth;
    auto parsed = engine::SvgDocument::Parse(svgText, file, options);
    if (!parsed.ok) {
        engine::Log::Error("PaintingPictureTemplates: " + parsed.error);
        return nullptr;
    }
    const engine::SvgDocument& doc = parsed.document;
    auto picture = std::make_shared<PictureShape>();
    picture->file = file;
    picture->viewBox = doc.ViewBox();
    picture->svgToWorld = doc.WorldMatrix();
    const engine::Affine toSvg = doc.WorldMatrix().Inverse();
    // Counted on the raw polygons before any region is read, so an oversized picture is turned
    // down without that work.
    size_t points = 0;
    for (const engine::SvgGroup& group : doc.Groups())
        if (group.id.rfind("layer", 0) == 0)
            for (size_t i : group.elements)
                for (const engine::PolygonPath& p : doc.Elements()[i].polygons) points += p.size();
    if (points > kMaxOutlinePointsInAll) {
        engine::Log::Error("PaintingPictureTemplates: " + file + ": the layers have " +
                           std::to_string(points) + " outline points in all, more than " +
                           std::to_string(kMaxOutlinePointsInAll));
        return nullptr;
    }
    for (const engine::SvgGroup& group : doc.Groups()) {
        // A prefix test: "layer1" and "layer-sky" pass, "outline" and "my-layer" do not.
        if (group.id.rfind("layer", 0) != 0) continue;
        // A second group with a layer's id is the same layer (its elements are read with it).
        if (std::any_of(picture->layers.begin(), picture->layers.end(),
                        [&](const LayerShape& l) { return l.id == group.id; }))
            continue;
        LayerShape layer;
        layer.id = group.id;
        std::vector<std::string> problems;
        for (const engine::SvgElement* e : doc.ElementsIn(group.id)) {
            auto region = ReadRegion(*e, group.id, problems);
            if (!region) continue;
            // Each usable region overwrites the colour, so the last one decides unless the group
            // declares its own.
            layer.color = region->correctColor;
            layer.outlines.push_back(region->outline);
            engine::PolygonPath svg;
            for (Vec2 p : region->outline) svg.push_back(toSvg.Apply(p));
            layer.svgOutlines.push_back(std::move(svg));
        }
        // A colour declared on the group wins over those of its regions; one that cannot be parsed
        // leaves the region colour in place.
        auto declared = group.data.find("color");
        if (declared != group.data.end())
            if (auto c = engine::SvgDocument::ParseColor(declared->second))
                layer.color = c->ToColor();
        if (layer.outlines.empty()) {
            engine::Log::Error("PaintingPictureTemplates: " + file + ": " + group.id +
                               " has no closed region and is left out");
            continue;
        }
        layer.svgBounds = BoundsOf(layer.svgOutlines);
        // Two finite edges can lie further apart than a float can hold: -3e38 and 3e38 give an
        // infinite width, from which Frame could not derive a density or a box.
        if (!std::isfinite(layer.svgBounds.width) || !std::isfinite(layer.svgBounds.height)) {
            engine::Log::Error("PaintingPictureTemplates: " + file + ": " + group.id +
                               " spans more than the float range and is left out");
            continue;
        }
        // The position in this list becomes the layer's step and drawing index, so a layer left
        // out moves the later ones down by one.
        picture->layers.push_back(std::move(layer));
    }
    if (picture->layers.empty()) {
        engine::Log::Error("PaintingPictureTemplates: " + file + " has no usable layer");
        return nullptr;
    }
    return picture;
}

LayerFrame PictureShape::Frame(const LayerShape& shape) const {
    // In double: a layer may lie far beyond its picture, where float products overflow.
    const double worldPerSvg = double(kLevelWorldWidth) / viewBox.width;
    const double w = shape.svgBounds.width * worldPerSvg;
    const double h = shape.svgBounds.height * worldPerSvg;
    const float size =
        SpriteRendererContent::FramingSize(float(w), float(h), kReferenceWidth, kReferenceHeight);
    double ppu = std::clamp(kReferenceHeight / (2.f * size), kMinPixelsPerUnit, kMaxPixelsPerUnit);
    // Such a layer would be rasterised at the same density into a sprite of gigabytes: it
    // gets fewer pixels instead (the margin below adds up to 8).
    const double longSide = std::max(w, h);
    // May go below kMinPixelsPerUnit on purpose. A layer 100 world units long at 60 would need
    // 6000 pixels; 4088 / 100 lowers the density to 40.88.
    if (longSide * ppu > kMaxLayerPixels - 8) ppu = (kMaxLayerPixels - 8) / longSide;
    LayerFrame frame;
    frame.pixelsPerUnit = float(ppu);
    // A margin of a few pixels keeps the anti-aliased edge inside the sprite.
    const double pad = 3.0 / (ppu * worldPerSvg);
    frame.box = {float(shape.svgBounds.x - pad), float(shape.svgBounds.y - pad),
                 float(shape.svgBounds.width + 2 * pad), float(shape.svgBounds.height + 2 * pad)};
    const double pixels = (shape.svgBounds.width + 2 * pad) * worldPerSvg * ppu + 0.5;
    // The 0.5 added above makes the cast round to the nearest pixel. The value is tested and
    // clamped first because converting a double that does not fit into an int is undefined.
    frame.pixelWidth =
        std::isfinite(pixels) ? int(std::clamp(pixels, 1.0, double(kMaxLayerPixels))) : 1;
    // The height follows the box's aspect; rounding the width up must not take it past the limit.
    const double aspect = double(frame.box.height) / frame.box.width;
    // For a tall layer the height sets the limit: 2000 pixels at aspect 2.5 would be 5000 high, so
    // the width drops to 4096 / 2.5 = 1638. A very thin layer keeps at least 1 pixel.
    if (frame.pixelWidth * aspect > kMaxLayerPixels)
        frame.pixelWidth = std::max(1, int(kMaxLayerPixels / aspect));
    frame.centre = svgToWorld.Apply(frame.box.Center());
    return frame;
}

std::string PictureShape::LayerSvg(const LayerShape& layer, engine::Rect box, bool hatch,
                                   Vec2 tiling) {
    // The regions become subpaths of a single path, for example "M 0 0 L 10 0 L 10 5 Z". Under the
    // nonzero rule, overlapping regions wound the same way stay filled, where even-odd would cut a
    // hole.
    std::string d;
    for (const auto& path : layer.svgOutlines) {
        for (size_t i = 0; i < path.size(); ++i)
            d += (i == 0 ? "M " : " L ") + Fmt(path[i].x) + " " + Fmt(path[i].y);
        d += " Z ";
    }
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fmt(box.width) +
                      "\" height=\"" + Fmt(box.height) + "\" viewBox=\"" + Fmt(box.x) + " " +
                      Fmt(box.y) + " " + Fmt(box.width) + " " + Fmt(box.height) + "\">";
    if (hatch) {
        // The lower bound keeps the tile from shrinking to nothing, since SVG does not draw a
        // pattern of zero size. Tiling 1 gives a 28 unit tile with a stripe of 28 * 0.4 = 11.2,
        // and tiling 0 still gives 2.8.
        const float tw = kHatchTile * std::max(0.1f, tiling.x);
        const float th = kHatchTile * std::max(0.1f, tiling.y);
        svg += "<defs><pattern id=\"h\" width=\"" + Fmt(tw) + "\" height=\"" + Fmt(th) +
               "\" patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\"><rect "
               "width=\"" +
               Fmt(tw * 0.4f) + "\" height=\"" + Fmt(th) + "\" fill=\"" + kHatchColour +
               "\"/></pattern></defs><path fill-rule=\"nonzero\" d=\"" + d +
               "\" fill=\"url(#h)\" stroke=\"" + kHatchColour + "\" stroke-width=\"5\"/>";
    } else {
        svg += "<path fill-rule=\"nonzero\" d=\"" + d + "\" fill=\"#FFFFFF\"/>";
    }
    return svg + "</svg>";
}

}  // namespace game
