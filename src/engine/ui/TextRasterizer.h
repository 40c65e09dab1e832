#pragma once
// Lays out and rasterises interface text with Pango. The font is the bundled
// assets/fonts/wqy-microhei.ttc (registered with fontconfig on first use); without it the
// installed "WenQuanYi Micro Hei", then "Sans". Engine-internal.
#include <cairo.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

struct TextParams {
    std::string text;
    bool rich = true, bold = false;
    float pixelSize = 48;               // font size in output pixels
    float boxWidth = 0, boxHeight = 0;  // the RectTransform in output pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::White();  // alpha ignored: applied when drawn
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;  // output pixels
    float unitScale = 1;     // output pixels per canvas unit (for <size=N>)
    bool operator==(const TextParams&) const = default;
};

struct RasterText {
    cairo_surface_t* surface = nullptr;  // ARGB32, owned by the caller
    int offsetX = 0, offsetY = 0;        // top-left of the surface from the box's top-left
};

// Converts <color=#RRGGBB[AA]>, <b>, <i>, <size=N> tags to Pango markup; other text is
// escaped. Unknown tags stay as literal text.
std::string RichTextToMarkup(const std::string& text);

RasterText RasterizeText(const TextParams& p);

// What the layout of `p` takes, in output pixels, and how many of its characters no font of
// the list can draw (each would show as a box).
struct TextMetrics {
    int width = 0, height = 0;  // the logical extent of all lines
    int lines = 0;
    int unknownGlyphs = 0;
};
TextMetrics MeasureText(const TextParams& p);

// The font family list used for interface text.
const std::string& UIFontFamilies();

}  // namespace engine
