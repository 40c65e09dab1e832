#pragma once
// One drawing level as read from its SVG file (format: docs/CONTENT.md): the strokes to trace
// and the regions to colour, both in document order, in world units. The picture is mapped
// so that its view box is kLevelWorldWidth world units wide, centred on the origin, y up.
//
// A definition is built once by Load/Parse and then shared read-only (the catalogue holds it
// in a shared_ptr). Sprites are not made here: the SVG path and the element ids are what a
// renderer needs (whole file = picture, "strokes" = sketch, stroke/region ids = per-element
// sprites), and PixelsPerUnit gives the scale that keeps them registered with the geometry.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/Polygon.h"
#include "engine/spline/Spline.h"

namespace engine {
struct SvgElement;
}

namespace game {

inline constexpr float kLevelWorldWidth = 10.f;

// Outline points after flattening, per region and in all the regions (or album layers) of a
// picture. The shipped pictures use at most ~200 per region and ~600 per level (a picture cut
// into a 4 x 4 grid of regions ~5000). Splitting regions into collider pieces takes ~0.15 ms per
// point, and the simple-outline check grows with the square of a region's points, so a picture
// drawn far outside its view box (coordinates a thousand times the view box, all flattened at
// the same world tolerance) took seconds to load; these bound it.
inline constexpr size_t kMaxRegionOutlinePoints = 1024;
inline constexpr size_t kMaxOutlinePointsInAll = 8192;

struct StrokeDefinition {
    std::string id;
    engine::Spline curve;  // world units, direction as drawn in the file
    engine::Rect bounds;   // of the curve, world units
};

struct RegionDefinition {
    std::string id;
    // Closed outline in world units, counter-clockwise, first vertex not repeated.
    engine::PolygonPath outline;
    engine::Rect bounds;
    engine::Color correctColor;          // the region's fill
    std::vector<engine::Color> palette;  // offered colours, in display order
};

class LevelDefinition;

struct LevelLoadResult {
    std::shared_ptr<const LevelDefinition> level;  // null when the file is rejected
    // Every reason the file was rejected, each naming the element it concerns.
    std::vector<std::string> problems;
    bool ok() const { return level != nullptr; }
    // The problems joined with "; ", or "ok".
    std::string Describe() const;
};

class LevelDefinition {
  public:
    // Reads `path` through engine::FileSystem (a missing file is logged by it). A rejected
    // file is not logged here otherwise; callers
    // decide whether it is an error (game) or a report line (validator).
    [[nodiscard]] static LevelLoadResult Load(const std::string& path);
    // Same from SVG text; `path` is only remembered.
    [[nodiscard]] static LevelLoadResult Parse(std::string_view svgText, const std::string& path);

    const std::string& Path() const { return path_; }
    const std::vector<StrokeDefinition>& Strokes() const { return strokes_; }
    const std::vector<RegionDefinition>& Regions() const { return regions_; }
    // Ids of the top-level groups other than "strokes" and "regions" (decorations, bonus
    // pictures), in document order; groups without id are listed by their label.
    const std::vector<std::string>& DecorationGroups() const { return decorations_; }

    // SVG user units -> world.
    const engine::Affine& SvgToWorld() const { return svgToWorld_; }
    const engine::Rect& ViewBox() const { return viewBox_; }
    // World size of the whole picture (width is kLevelWorldWidth).
    engine::Vec2 WorldSize() const;
    // Pixels per world unit of a rendering of the whole file `pixelWidth` pixels wide.
    float PixelsPerUnit(int pixelWidth) const { return pixelWidth / kLevelWorldWidth; }

  private:
    std::string path_;
    std::vector<StrokeDefinition> strokes_;
    std::vector<RegionDefinition> regions_;
    std::vector<std::string> decorations_;
    engine::Affine svgToWorld_;
    engine::Rect viewBox_;
};

// Colour list of a data-palette attribute: entries separated by commas, semicolons or white
// space. False (with `problem` naming the bad entry) when an entry is not a colour.
bool ParsePalette(std::string_view text, std::vector<engine::Color32>& out, std::string& problem);

// One colourable shape (a level region or a region of an album layer): a single closed,
// simple outline with a plain fill and a data-palette that contains the fill. Appends the
// reasons to `problems` (each starting with `name`) and returns nullopt when it is unusable.
std::optional<RegionDefinition> ReadRegion(const engine::SvgElement& element,
                                           const std::string& name,
                                           std::vector<std::string>& problems);

}  // namespace game
