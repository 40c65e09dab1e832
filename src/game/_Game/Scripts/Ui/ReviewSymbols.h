#pragma once
// The colour symbols of the preview: for each region of a level, a point well inside the part
// of the region that stays visible (later regions lie on top of earlier ones), as a fraction
// of the picture's bounds (0,0 bottom-left .. 1,1 top-right), with the region's correct colour.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class UIImage;
}

namespace game {

class Level;

struct ReviewSymbol {
    engine::Vec2 place;   // in the picture, 0..1 each way
    engine::Color color;  // the region's correct colour
};

// Empty when the level has no picture or no regions.
std::vector<ReviewSymbol> ReviewSymbolPlaces(const Level& level);

// Replaces the "Symbol" children of `image` (which shows the current level's whole picture,
// fitted into it) by the current level's symbols when colour symbols are on, or by none.
void ShowSymbolsOnPicture(engine::UIImage* image);

}  // namespace game
