/*
 * Turns a colour into a shape that can be told apart without colour vision. IndexOf picks the
 * nearest row of a reference table, Shape gives the path for that index, SvgText wraps the path in
 * a document, and Sprite has it rasterised. Attach runs the whole chain and places the result on
 * an interface object. The symbol index ties the table, the names and the shapes together, so all
 * three must agree on it.
 */
#include "game/_Game/Scripts/Ui/ColorSymbols.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace game {
namespace {

// The colour is packed as 0xRRGGBB; the symbol is an index into kNames and a case of Shape.
struct Reference {
    uint32_t rgb;
    int symbol;
};

// Every colour a shipped palette offers, most offered first, each with its own symbol.
constexpr Reference kReferences[] = {
    {0x5BC0EB, 0},  {0xFFD23F, 1},  {0xE8453C, 2},  {0x8E5CC8, 3},  {0xD8F0FF, 4},
    {0xFFC2D4, 5},  {0xFF7BAC, 6},  {0x9BD53E, 7},  {0xF7931E, 8},  {0x2B3A67, 9},
    {0xA0643C, 10}, {0x3FB562, 11}, {0xF5D6A8, 12}, {0x2EC4B6, 13}, {0xB8C2CC, 14},
    {0x3A7BD5, 15}, {0xFFFFFF, 16}, {0x2E7D4F, 17}, {0xFFF3D6, 18}, {0xD9A066, 19},
};

// The order must match the cases of Shape: entry 3 is "star" and case 3 draws the star. Names also
// go into the sprite keys, so they must stay distinct.
constexpr const char* kNames[ColorSymbols::kCount] = {
    "circle",   "triangle", "square", "star", "heart", "diamond", "plus",
    "cross",    "hexagon",  "moon",   "ring", "drop",  "bolt",    "arrow",
    "pentagon", "sparkle",  "flower", "half", "bars",  "octagon"};

// Shift 16 selects red, 8 green and 0 blue. For 0x5BC0EB, shift 16 gives 0x5B = 91, so about
// 0.357.
float Channel(uint32_t rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xFF) / 255.f;
}

// A regular polygon (or a star when `inner` > 0) around the middle of the 100-unit box.
std::string Polygon(int corners, float outer, float inner = 0, float turn = 0) {
    std::ostringstream d;
    // A star needs an inner point between each two tips: 5 corners give 10 points, even ones on
    // the outer radius and odd ones on the inner.
    const int points = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const float r = (inner > 0 && i % 2) ? inner : outer;
        // The quarter turn subtracted at the end puts the first point at the top, since y grows
        // downwards in SVG: with outer 40 and no turn it is (50, 10).
        const float a =
            turn + static_cast<float>(i) * 6.2831853f / static_cast<float>(points) - 1.5707963f;
        d << (i ? " L " : "M ") << 50 + r * std::cos(a) << " " << 50 + r * std::sin(a);
    }
    d << " Z";
    return d.str();
}

std::string Shape(int index) {
    switch (index) {
        case 0:
            // Two half circles, because an SVG arc whose start and end coincide draws nothing.
            return "M 16 50 A 34 34 0 1 0 84 50 A 34 34 0 1 0 16 50 Z";
        case 1:
            return "M 50 12 L 88 82 L 12 82 Z";
        case 2:
            return "M 18 18 L 82 18 L 82 82 L 18 82 Z";
        case 3:
            return Polygon(5, 40, 17);
        case 4:
            return "M 50 86 C 10 58 8 30 28 20 C 40 14 48 22 50 30 C 52 22 60 14 72 20 "
                   "C 92 30 90 58 50 86 Z";
        case 5:
            return "M 50 10 L 84 50 L 50 90 L 16 50 Z";
        case 6:
            return "M 40 14 L 60 14 L 60 40 L 86 40 L 86 60 L 60 60 L 60 86 L 40 86 L 40 60 "
                   "L 14 60 L 14 40 L 40 40 Z";
        case 7:
            return "M 26 12 L 50 36 L 74 12 L 88 26 L 64 50 L 88 74 L 74 88 L 50 64 L 26 88 "
                   "L 12 74 L 36 50 L 12 26 Z";
        case 8:
            // A turn of 30 degrees gives the hexagon a flat top instead of a point.
            return Polygon(6, 38, 0, 0.5235988f);
        case 9:
            // Both arcs bulge left between the same two points; the return arc has the larger
            // radius, so it is flatter and leaves a crescent.
            return "M 60 12 A 38 38 0 1 0 60 88 A 44 44 0 0 1 60 12 Z";
        case 10:
            // The second circle becomes a hole through the even-odd fill rule set in SvgText,
            // leaving a band 20 units wide.
            return "M 14 50 A 36 36 0 1 0 86 50 A 36 36 0 1 0 14 50 Z "
                   "M 34 50 A 16 16 0 1 1 66 50 A 16 16 0 1 1 34 50 Z";
        case 11:
            return "M 50 10 C 62 34 80 48 80 64 A 30 30 0 0 1 20 64 C 20 48 38 34 50 10 Z";
        case 12:
            return "M 58 8 L 22 56 L 46 56 L 38 92 L 78 40 L 54 40 Z";
        case 13:
            return "M 50 10 L 86 48 L 62 48 L 62 88 L 38 88 L 38 48 L 14 48 Z";
        case 14:
            return Polygon(5, 38);
        case 15:
            return Polygon(4, 42, 12);
        case 16:
            return Polygon(8, 40, 24);
        case 17:
            return "M 12 58 A 38 38 0 0 1 88 58 Z";
        case 18:
            return "M 14 18 L 86 18 L 86 40 L 14 40 Z M 14 60 L 86 60 L 86 82 L 14 82 Z";
        default:
            // Serves index 19, the octagon, and also any index outside the range. The turn of 22.5
            // degrees makes its top flat.
            return Polygon(8, 38, 0, 0.3926991f);
    }
}

}  // namespace

int ColorSymbols::IndexOf(engine::Color color) {
    int best = 0;
    float bestDistance = 1e9f;
    for (const Reference& ref : kReferences) {
        const float dr = color.r - Channel(ref.rgb, 16), dg = color.g - Channel(ref.rgb, 8),
                    db = color.b - Channel(ref.rgb, 0);
        // The squared distance ranks colours in the same order as the true one, so no root is
        // needed.
        const float distance = dr * dr + dg * dg + db * db;
        // On a tie the earlier row wins, because the comparison is strict.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = ref.symbol;
        }
    }
    return best;
}

const char* ColorSymbols::Name(int index) {
    return (index >= 0 && index < kCount) ? kNames[index] : "";
}

std::string ColorSymbols::SvgText(int index) {
    // The white outline keeps the black shape readable on dark colours as on light ones.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
           "viewBox=\"0 0 100 100\"><path d=\"" +
           Shape(index) +
           "\" fill=\"#111111\" fill-rule=\"evenodd\" stroke=\"#FFFFFF\" stroke-width=\"7\" "
           "stroke-linejoin=\"round\" paint-order=\"stroke\"/></svg>";
}

engine::SpritePtr ColorSymbols::Sprite(int index, int pixels) {
    // The key joins name and pixel size, such as "color-symbol-circle-48", so each size of a
    // symbol has its own entry.
    return engine::SpriteLoader::FromSvgText(
        SvgText(index), std::string("color-symbol-") + Name(index) + "-" + std::to_string(pixels),
        pixels, 100.f);
}

engine::RectTransform* ColorSymbols::Attach(engine::Transform* parent, engine::Color color,
                                            float size) {
    if (!parent) return nullptr;
    engine::GameObject* go = engine::CreateUIObject("Symbol", parent);
    go->set_layer(engine::kUILayer);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {size, size};
    auto* image = go->AddComponent<engine::UIImage>();
    // The raster size follows the interface size, rounded to the nearest whole pixel: 47.6 becomes
    // 48.
    image->sprite = Sprite(IndexOf(color), static_cast<int>(std::lround(size)));
    image->raycastTarget = false;
    return rt;
}

}  // namespace game
