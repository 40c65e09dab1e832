#pragma once
// How wide the widest stroke of an SVG document can be, in the root's user units (its viewBox
// units), before a renderer sees it: librsvg hands strokes to Cairo, whose pen has vertices in
// proportion to the square root of the stroke's width in pixels, so a stroke 10^14 wide asks for
// gigabytes. SvgDocument reads only what levels use and refuses the rest; this reads every
// element as librsvg may draw it and errs on the wide side where it cannot know (a rule of a
// style sheet counts for every element, a <defs> child counts where it stands and wherever a
// <use> places it, a marker's content is scaled by the widest stroke that may carry it).
//
// Counted: stroke-width from the presentation attribute, the style attribute and <style>
// sheets, inherited, with its unit (px, in, cm, mm, pt, pc, em, ex, %); the scale of every
// transform (attribute and CSS property), nested viewports (svg, symbol, marker, pattern) and
// <use> instances; internal DTD entities. Not counted: content sized by a referencing element's
// bounding box (objectBoundingBox content units) and SVG documents embedded as images.
#include <string_view>

namespace engine {

struct SvgStrokeBound {
    bool read = false;  // false: the text is not XML this reader can walk (nothing is known)
    // false: more elements and instances than are worth walking (width is then infinite)
    bool complete = true;
    double width = 0;     // widest effective stroke, in root user units
    double rootSide = 0;  // the root viewport's larger side in the same units
    // Text: the largest font size in the text's own user units (librsvg lays text out there, in
    // Pango's fixed point, which overflows past ~2e6 and makes librsvg abort), and the largest
    // in root user units after transforms (Cairo's font backend leaks and fails past ~65536
    // pixels).
    double largestFont = 0;
    double widestFont = 0;
    // Dashes along the most dashed outline, at most: Cairo makes every one (a dash array of 0.01
    // along a path 10^9 long asked for a gigabyte).
    double mostDashes = 0;

    // A stroke wider than this many times the document's larger side is refused: nothing drawn
    // in the frame needs it, and the bound is far below what costs memory.
    static constexpr double kMaxWidthPerSide = 16;

    // `rootSide` > 0: the root viewport's larger side as the renderer reads it (its own reading
    // of the root's viewBox or size is then not used).
    static SvgStrokeBound Of(std::string_view text, double rootSide = 0);
};

}  // namespace engine
