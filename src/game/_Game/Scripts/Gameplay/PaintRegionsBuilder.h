#pragma once
// Builds the colouring part of a level template from the level's definition: one PaintContent
// per region, in document order, each with
//  - a mask object ("Mask") carrying a SpriteMask whose sprite is the region's element cut out
//    of the level SVG, placed where the element draws, so strokes laid under it are clipped to
//    the region;
//  - an outline object ("Outline") with the region's PolygonCollider2D and a PolygonControl
//    whose decomposition options give pieces of similar size for the region's area;
//  - a ColorContent with the region's correct colour and palette, appended to levelColor.
// The regions are wired into the level's PaintController (created on the level object when the
// level has none). The pen is taken from the level's tree when the controller has none yet.
//
// Call them while building the level template, after the level object exists. Missing sprites
// are logged by the loader; such a region still plays, only unclipped strokes are not drawn.
#include <cstddef>

#include "engine/render/SpriteLoader.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"

namespace engine {
class Transform;
}

namespace game {

class Level;

// Pixel width at which mask sprites are cut from the level SVG (whole-document width).
inline constexpr int kPaintMaskPixelWidth = 1024;
// Sorting order of every stroke segment (above the blueprint, below the pen).
inline constexpr int kPaintStrokeSortingOrder = 50;
// Least time between two stroke segments.
inline constexpr float kPaintRenderRate = 0.02f;

// In two parts, so that a build spread over frames can run the regions one by one: the
// controller and the regions' holder (returned), then region `index` under that holder, called
// for every region in document order.
engine::Transform* StartPaintRegions(Level& level);
void BuildPaintRegion(Level& level, engine::Transform* holder, const LevelDefinition& definition,
                      size_t index);
// The mask sprite of one region, as BuildPaintRegions loads it.
engine::SvgRequest PaintMaskRequest(const LevelDefinition& definition,
                                    const RegionDefinition& region);

}  // namespace game
