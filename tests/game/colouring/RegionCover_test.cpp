// Regions of a picture overlap (a cloud lies over the rainbow's bands). While the upper region
// is still uncoloured, nothing of the lower one's colour may show inside it: neither the
// strokes being rubbed into the lower region nor its finished colour. Rendered frames of the
// shipped first level, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/physics2d/Polygon.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Ui/Item/ItemColor.h"
#include "game/colouring/ColouringSupport.h"

namespace {

using colouringtest::ColouringFixture;
using engine::Input;
using engine::Polygon;
using engine::Vec2;

float DistanceToEdges(const engine::PolygonPath& poly, Vec2 p) {
    float best = 1e9f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / len2 : 0;
        t = std::clamp(t, 0.f, 1.f);
        best = std::min(best, Vec2::Distance(p, a + ab * t));
    }
    return best;
}

// A point well inside `inside` (away from its line art) that `also` lies under as well, or,
// with `also` false, well inside `inside` and outside `other`.
std::optional<Vec2> PointIn(const engine::PolygonPath& inside, const engine::PolygonPath& other,
                            bool also) {
    const engine::Rect b = Polygon::Bounds(inside);
    std::optional<Vec2> best;
    float bestDepth = 0.3f;  // clear of the 0.07-unit line art either side
    for (float x = b.x; x <= b.Max().x; x += 0.05f)
        for (float y = b.y; y <= b.Max().y; y += 0.05f) {
            const Vec2 p{x, y};
            if (!Polygon::ContainsPoint(inside, p) || Polygon::ContainsPoint(other, p) != also)
                continue;
            const float depth = std::min(DistanceToEdges(inside, p), DistanceToEdges(other, p));
            if (depth > bestDepth) {
                bestDepth = depth;
                best = p;
            }
        }
    return best;
}

class RegionCover : public ColouringFixture {
  protected:
    engine::Color32 PixelAt(Vec2 world) {
        engine::FrameBuffer frame(engine::Screen::width(), engine::Screen::height());
        renderer.Render(frame);
        const Vec2 s = ScreenOf(world);
        return frame.PixelAt(static_cast<int>(s.x), frame.height() - 1 - static_cast<int>(s.y));
    }
    static bool White(engine::Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool Near(engine::Color32 c, engine::Color colour) {
        auto d = [](uint8_t a, float b) { return std::abs(int(a) - int(b * 255.f)); };
        return d(c.r, colour.r) < 30 && d(c.g, colour.g) < 30 && d(c.b, colour.b) < 30;
    }
    engine::SceneRenderer renderer;
};

TEST_F(RegionCover, AnUncolouredRegionShowsNoColourFromBelow) {
    game::GamePrefs::Store().SetInt("TutorialShowed", 1);
    const auto& regions = definition->Regions();
    // The first region that a later one lies over.
    int lower = -1, upper = -1;
    std::optional<Vec2> under, beside;
    for (int j = 0; j < static_cast<int>(regions.size()) && lower < 0; ++j)
        for (int k = j + 1; k < static_cast<int>(regions.size()); ++k) {
            under = PointIn(regions[k].outline, regions[j].outline, true);
            beside = PointIn(regions[j].outline, regions[k].outline, false);
            if (under && beside) {
                lower = j;
                upper = k;
                break;
            }
        }
    ASSERT_GE(lower, 0) << "no two regions of the level overlap";

    paint->StartGame();
    paint->index = lower;
    paint->ShowColorPanel();
    Pick(0);
    const engine::Color colour = Item(0)->imgColor->color;
    Run(1.1f);  // the pen glides over, the cameras frame the region
    // Rub across both points: the strokes go into the lower region's mask under both.
    Input::FeedPointerDown(ScreenOf(*beside), engine::PointerKind::Mouse);
    Frames(3);
    for (int i = 1; i <= 60; ++i) {
        Input::FeedPointerMove(ScreenOf(Vec2::Lerp(*beside, *under, i / 60.f)));
        Frames(1);
    }
    Frames(5);
    Input::FeedPointerUp(ScreenOf(*under));
    Frames(2);
    ASSERT_GT(Region(lower)->mask->childCount(), 0) << "rubbing laid no stroke";

    EXPECT_TRUE(Near(PixelAt(*beside), colour)) << "the rubbed colour is not drawn at all";
    const engine::Color32 inside = PixelAt(*under);
    EXPECT_TRUE(White(inside)) << "region " << upper << " shows (" << int(inside.r) << ", "
                               << int(inside.g) << ", " << int(inside.b) << ") of region " << lower
                               << "'s strokes";

    // Finished: the lower region takes its colour; the upper one still hides it.
    Region(lower)->OnCompletePaint();  // as the confirm button does
    Frames(2);
    const engine::Color32 after = PixelAt(*under);
    EXPECT_TRUE(White(after)) << "region " << upper << " shows (" << int(after.r) << ", "
                              << int(after.g) << ", " << int(after.b) << ") of region " << lower
                              << "'s colour";
    EXPECT_TRUE(Near(PixelAt(*beside), colour));
}

}  // namespace
