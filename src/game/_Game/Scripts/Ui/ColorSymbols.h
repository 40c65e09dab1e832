#pragma once
// Colour symbols: a black-and-white shape per palette colour, for players who cannot tell
// colours apart. The symbol belongs to the colour, never to its place in a palette: every
// colour the shipped levels offer has its own row in a reference table, and any other colour
// takes the symbol of the nearest reference colour (RGB distance), so the same colour shows
// the same symbol in every palette and every level. A new palette colour that lands on a
// symbol already offered beside it in some palette needs a row of its own (the content test
// over the shipped levels says which).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ColorSymbols {
  public:
    static constexpr int kCount = 20;
    // The symbol of `color` (alpha ignored), 0..kCount-1.
    static int IndexOf(engine::Color color);
    // "circle", "triangle", ...
    static const char* Name(int index);
    // The symbol as an SVG document: black shape, white outline, transparent around it.
    static std::string SvgText(int index);
    // The symbol rasterised `pixels` wide (cached per symbol and size).
    static engine::SpritePtr Sprite(int index, int pixels);
    // Adds the symbol of `color` as a child image "Symbol", `size` interface units wide, in
    // the middle of `parent`; it takes no taps.
    static engine::RectTransform* Attach(engine::Transform* parent, engine::Color color,
                                         float size);
};

}  // namespace game
