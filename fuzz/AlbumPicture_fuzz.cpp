// Fuzzes the album picture's reader and layer framing (PictureShape) on top of the shared SVG
// reader: which groups become layers, their regions, and the sprite frame each layer is
// rasterised into. No rasterising (see the svg_render harness for librsvg).
//
// Besides "no crash, no hang, no sanitizer report": an accepted picture has at least one layer,
// every layer is a "layer…" group with closed outlines of finite points (the same count in world
// and view-box units) and finite bounds; its frame is finite with a positive density and a
// sprite of 1..kMaxLayerPixels pixels on each side; the SVG text its sprites are drawn from is
// read back by the SVG reader with every outline.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/svg/SvgDocument.h"
#include "fuzz/FuzzCheck.h"
#include "game/_Game/Scripts/Data/PaintingPictureShape.h"

namespace {

using fuzz::Finite;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("album", "accepted picture is unusable: " + what);
}

void CheckLayer(const game::PictureShape& picture, const game::LayerShape& layer) {
    const std::string name = "layer \"" + layer.id + "\" ";
    if (layer.id.rfind("layer", 0) != 0) Fail(name + "is not a layer group");
    if (layer.outlines.empty()) Fail(name + "has no outline");
    if (layer.outlines.size() != layer.svgOutlines.size()) Fail(name + "outline counts differ");
    for (size_t i = 0; i < layer.outlines.size(); ++i) {
        if (layer.outlines[i].size() < 3) Fail(name + "has an outline of fewer than 3 points");
        if (layer.outlines[i].size() != layer.svgOutlines[i].size())
            Fail(name + "outline point counts differ");
        for (engine::Vec2 p : layer.outlines[i])
            if (!Finite(p)) Fail(name + "world point not finite");
        for (engine::Vec2 p : layer.svgOutlines[i])
            if (!Finite(p)) Fail(name + "view-box point not finite");
    }
    if (!Finite(layer.svgBounds) || layer.svgBounds.width < 0 || layer.svgBounds.height < 0)
        Fail(name + "bounds");

    const game::LayerFrame frame = picture.Frame(layer);
    if (!Finite(frame.box) || !(frame.box.width > 0) || !(frame.box.height > 0))
        Fail(name + "frame box is not a finite, positive rectangle");
    if (!std::isfinite(frame.pixelsPerUnit) || !(frame.pixelsPerUnit > 0))
        Fail(name + "pixel density");
    if (!Finite(frame.centre)) Fail(name + "frame centre");
    constexpr int kMax = game::PictureShape::kMaxLayerPixels;
    if (frame.pixelWidth < 1 || frame.pixelWidth > kMax) Fail(name + "sprite width");
    // The sprite's height follows the box's aspect.
    const double height = double(frame.box.height) * frame.pixelWidth / frame.box.width;
    if (!(height <= kMax)) Fail(name + "sprite height " + std::to_string(height));

    // The silhouette's document: the sprite loader reads it with librsvg, but it has to be
    // well-formed SVG with one path per outline first.
    const std::string svg = game::PictureShape::LayerSvg(layer, frame.box, false, {1, 1});
    engine::SvgParseOptions options;
    auto parsed = engine::SvgDocument::Parse(svg, "layer.svg", options);
    if (!parsed.ok) Fail(name + "silhouette SVG is refused: " + parsed.error);
    if (parsed.document.Elements().size() != 1 ||
        parsed.document.Elements()[0].outlines.size() != layer.svgOutlines.size())
        Fail(name + "silhouette SVG lost outlines");
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto picture = game::PictureShape::Parse(text, "fuzz.svg");
    if (!picture) return 0;
    if (picture->layers.empty()) Fail("no layer");
    for (const game::LayerShape& layer : picture->layers) CheckLayer(*picture, layer);
    return 0;
}
