// Fuzzes the level loader (LevelDefinition::Parse) with arbitrary SVG text.
//
// Besides "no crash, no hang, no sanitizer report": a level the loader accepts must be one
// the game can play, so its geometry is checked the way the level builder uses it — every
// stroke has a finite, positive length and finite points along it; every region is a
// counter-clockwise outline of at least three finite vertices with positive area, whose
// colour is on its palette, and it splits into convex collider pieces as the game splits it
// (one region per input, for speed).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/Polygon.h"
#include "fuzz/FuzzCheck.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

namespace {

using fuzz::Finite;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("level", "accepted level is unusable: " + what);
}

// `pick` chooses the one region split into collider pieces (see below).
void CheckLevel(const game::LevelDefinition& level, size_t pick) {
    const engine::Vec2 size = level.WorldSize();
    if (!Finite(size)) Fail("world size is not finite");
    for (const game::StrokeDefinition& s : level.Strokes()) {
        const float length = s.curve.Length();
        if (!std::isfinite(length) || length <= 0) Fail("stroke " + s.id + " length");
        if (!Finite(s.bounds)) Fail("stroke " + s.id + " bounds");
        for (float t : {0.f, 0.5f, 1.f})
            if (!Finite(s.curve.PositionAt(t))) Fail("stroke " + s.id + " position");
    }
    const auto& regions = level.Regions();
    for (size_t i = 0; i < regions.size(); ++i) {
        const game::RegionDefinition& r = regions[i];
        if (r.outline.size() < 3) Fail("region " + r.id + " has fewer than 3 vertices");
        for (engine::Vec2 p : r.outline)
            if (!Finite(p)) Fail("region " + r.id + " vertex not finite");
        if (!Finite(r.bounds)) Fail("region " + r.id + " bounds");
        const float area = engine::Polygon::SignedArea(r.outline);
        if (!(area > 0)) Fail("region " + r.id + " is not counter-clockwise with area");
        bool onPalette = false;
        for (const engine::Color& c : r.palette) onPalette = onPalette || c == r.correctColor;
        if (!onPalette) Fail("region " + r.id + " colour not on its palette");
        // The game's split costs ~0.75 ms per outline point under the sanitizers, half a second
        // for a whole shipped level; one region per input (a different one as inputs change
        // size) keeps the harness at tens of milliseconds a level.
        if (i == pick % regions.size())
            (void)engine::ConvexDecomposition::Decompose(
                {r.outline}, game::PolygonControl::OptionsForArea(area));
    }
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    game::LevelLoadResult r = game::LevelDefinition::Parse(text, "fuzz.svg");
    if (r.ok()) {
        if (!r.problems.empty()) Fail("accepted with problems: " + r.Describe());
        CheckLevel(*r.level, size);
    } else if (r.problems.empty()) {
        Fail("rejected without a reason");
    }
    return 0;
}
