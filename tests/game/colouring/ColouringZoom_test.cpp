// Zooming and panning while a region is coloured, on the shipped first level with injected
// input: at 3x the pen still lands under the pointer and covers exactly the pieces it passes,
// a small region can be rubbed piece by piece, a pinch zooms without painting, the view goes
// back to the game's framing on confirm, when the palette opens and when the level is put
// away, and with the switch off
// the wheel and a right drag change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Display.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/DataManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/colouring/ColouringSupport.h"

namespace {

using engine::Input;
using engine::PointerKind;
using engine::Rect;
using engine::Vec2;

constexpr float kNear = 0.06f;

class ColouringZoom : public colouringtest::RubbingFixture {
  protected:
    void SetUp() override {
        RubbingFixture::SetUp();
        game::DataManager* data = gametest::CreateDataManager({});
        access = engine::GameObject::Create("DataAccessibility", data->transform())
                     ->AddComponent<game::DataAccessibility>();
        data->gameDatasList.push_back(access);
        Frames(1);
        access->SetZoom(true);
    }
    float PenScale() const { return paint->pen->transform()->localScale().x; }
    bool PaletteShown() const { return palette->canvasGroup->blocksRaycasts; }
    const game::UserZoom& Zoom() const { return game::CameraManager::Instance()->userZoom(); }
    game::CameraView CameraNow() const {
        return {camera->transform()->position().xy(), camera->orthographicSize};
    }
    // The screen point that shows `world` in the zoomed view, worked out from the view alone
    // (not through the camera), so a camera that drifted from the view would miss.
    Vec2 ThroughView(Vec2 world) const {
        const Rect v = Zoom().ViewRect();
        return {(world.x - v.x) / v.width * camera->pixelWidth(),
                (world.y - v.y) / v.height * camera->pixelHeight()};
    }
    void WheelAt(Vec2 world, float notches) {
        Input::FeedPointerMove(ScreenOf(world));
        Input::FeedScroll(notches);
        Frames(1);
    }
    // Right button down at `world`, moved by `by` screen pixels, released: one frame each.
    void RightDragFrom(Vec2 world, Vec2 by) {
        Input::FeedSecondaryDown(ScreenOf(world));
        Frames(1);
        Input::FeedPointerMove(ScreenOf(world) + by);
        Frames(1);
        Input::FeedSecondaryUp(ScreenOf(world) + by);
        Frames(1);
    }
    // The region with the smallest outline (a cloud of the rainbow).
    int SmallestRegion() const {
        int best = 0;
        auto area = [this](int i) {
            const Rect b = Region(i)->polygonControl->parentPolygonCollider->bounds();
            return b.width * b.height;
        };
        for (int i = 1; i < static_cast<int>(paint->paintContents.size()); ++i)
            if (area(i) < area(best)) best = i;
        return best;
    }
    static Vec2 BoundsCentre(const engine::PolygonCollider2D* piece) {
        return piece->bounds().Center();
    }

    // With COLORGAME_SCREENSHOT_DIR set, the frame as drawn now, as <name>.png there.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR");
        if (!dir) return;
        engine::HeadlessDisplay display(540, 960);
        engine::SceneRenderer renderer;
        renderer.Render(display.frame());
        EXPECT_TRUE(display.SavePng(std::string(dir) + "/" + name + ".png"));
        engine::Screen::SetSize(1080, 1920);
    }

    game::DataAccessibility* access = nullptr;
};

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        len2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return Vec2::Distance(p, a + ab * t);
}

TEST_F(ColouringZoom, AtThreeTimesThePenCoversExactlyThePiecesUnderIt) {
    OpenRegion(0);
    const game::CameraView framing = CameraNow();
    Shot("zoom_framing");
    WheelAt(pen0, 6);  // 1.25^6 > 3: held at the maximum
    ASSERT_FLOAT_EQ(Zoom().factor(), game::UserZoom::kMaxFactor);
    EXPECT_NEAR(camera->orthographicSize, framing.size / 3.f, 1e-4);
    game::PaintContent* region = Region(0);
    const Rect view = Zoom().ViewRect();
    EXPECT_GE(region->minPositionPaint.x, view.x - 1e-4f) << "the pen's bounds follow the view";
    EXPECT_LE(region->maxPositionPaint.y, view.Max().y + 1e-4f);

    // A target piece of the region inside the view, a little way from the pen.
    game::PolygonControl* pc = region->polygonControl.Get();
    const float r = pc->_minDistance;
    Vec2 target = pen0;
    for (const auto& ref : pc->polygonColliders) {
        const Vec2 c = BoundsCentre(ref.Get());
        const float d = Vec2::Distance(c, pen0);
        if (view.Contains(c) && d > Vec2::Distance(target, pen0) && d < 2.5f * r) target = c;
    }
    ASSERT_GT(Vec2::Distance(target, pen0), r) << "no piece to drag to in the zoomed view";

    Input::FeedPointerDown(ThroughView(pen0), PointerKind::Mouse);
    Frames(6);
    const int steps = 30;
    for (int s = 1; s <= steps; ++s) {
        Input::FeedPointerMove(ThroughView(Vec2::Lerp(pen0, target, float(s) / steps)));
        Frames(1);
    }
    Frames(10);
    EXPECT_LT(Vec2::Distance(Pen(), target), kNear)
        << "pen at (" << Pen().x << ", " << Pen().y << "), pointer over (" << target.x << ", "
        << target.y << ")";
    Input::FeedPointerUp(ThroughView(target));
    Frames(2);
    EXPECT_GT(region->mask->childCount(), 0) << "rubbing laid no stroke";
    Shot("zoom_3x_rubbed");

    int covered = 0;
    for (size_t i = 0; i < pc->polygonColliders.size(); ++i) {
        const engine::PolygonCollider2D* piece = pc->polygonColliders[i].Get();
        const Vec2 c = BoundsCentre(piece);
        const bool isCovered = !piece->gameObject()->activeSelf();
        covered += isCovered;
        if (isCovered) {
            EXPECT_LT(DistanceToSegment(c, pen0, target), r + 0.02f)
                << "piece " << i << " covered away from the pen's way";
        }
        if (Vec2::Distance(c, pen0) < r - 0.02f || Vec2::Distance(c, target) < r - 0.02f) {
            EXPECT_TRUE(isCovered) << "piece " << i << " under the pen left uncovered";
        }
    }
    EXPECT_LT(covered, static_cast<int>(pc->polygonColliders.size()))
        << "the case needs pieces beyond the pen's reach";
}

TEST_F(ColouringZoom, ASmallRegionIsRubbedPieceByPieceAtThreeTimes) {
    const int k = SmallestRegion();
    OpenRegion(k);
    WheelAt(pen0, 5);
    ASSERT_FLOAT_EQ(Zoom().factor(), game::UserZoom::kMaxFactor);
    game::PolygonControl* pc = Region(k)->polygonControl.Get();
    for (const auto& ref : pc->polygonColliders) {
        engine::PolygonCollider2D* piece = ref.Get();
        if (!piece->gameObject()->activeSelf()) continue;
        Input::FeedPointerDown(ThroughView(PieceCentre(piece)), PointerKind::Mouse);
        Frames(6);
        EXPECT_FALSE(piece->gameObject()->activeSelf()) << piece->gameObject()->name();
        Input::FeedPointerUp(ThroughView(PieceCentre(piece)));
        Frames(2);
    }
    EXPECT_FLOAT_EQ(pc->CountPercent(), 1.f);
    Shot("zoom_3x_small_region");
    EXPECT_TRUE(ConfirmOffered());
    EXPECT_FLOAT_EQ(Zoom().factor(), game::UserZoom::kMaxFactor) << "rubbing keeps the zoom";
}

TEST_F(ColouringZoom, APinchZoomsAboutItsMiddleAndPaintsNothing) {
    OpenRegion(0);
    const Vec2 a = ScreenOf(pen0) + Vec2{-60, 0}, b = ScreenOf(pen0) + Vec2{60, 0};
    const Vec2 middle = camera->ScreenToWorldPoint({ScreenOf(pen0).x, ScreenOf(pen0).y, 0}).xy();
    Input::FeedPointerDown(a, PointerKind::Touch);
    Input::FeedTouchDown(7, b);
    Frames(1);
    const int strokes = Region(0)->mask->childCount();
    for (int s = 1; s <= 10; ++s) {
        Input::FeedPointerMove(a + Vec2{-6.f * s, 0});
        Input::FeedTouchMove(7, b + Vec2{6.f * s, 0});
        Frames(1);
    }
    EXPECT_NEAR(Zoom().factor(), 240.f / 120.f, 0.02f) << "fingers twice as far apart";
    const Vec2 under = camera->ScreenToWorldPoint({ScreenOf(pen0).x, ScreenOf(pen0).y, 0}).xy();
    EXPECT_LT(Vec2::Distance(under, middle), 1e-3f) << "the middle stays put";
    EXPECT_EQ(Region(0)->mask->childCount(), strokes) << "a pinch paints nothing";
    Input::FeedPointerUp(a);
    Frames(3);
    Input::FeedTouchUp(7);
    Frames(3);
    // Fingers off: one finger paints again.
    Input::FeedPointerDown(ScreenOf(pen0), PointerKind::Touch);
    Frames(2);
    Input::FeedPointerMove(ScreenOf(pen0 + Vec2{0.4f, 0}));
    Frames(12);
    EXPECT_GT(Region(0)->mask->childCount(), strokes);
}

TEST_F(ColouringZoom, TheViewReturnsToTheGamesFramingOnConfirmAndWhenThePaletteOpens) {
    OpenRegion(0);
    const game::CameraView framing = CameraNow();
    WheelAt(pen0, 3);
    RightDragFrom(pen0, {80, 40});
    ASSERT_TRUE(Zoom().IsActive());
    ASSERT_NE(CameraNow().centre, framing.centre) << "the right drag moved the view";
    ASSERT_FALSE(PaletteShown());
    EXPECT_NEAR(PenScale(), 1.f / Zoom().factor(), 1e-5) << "the pen keeps its size on screen";

    Region(0)->OnCompletePaint();  // what the confirm button does
    EXPECT_FALSE(Zoom().IsActive());
    EXPECT_EQ(PenScale(), 1.f);
    EXPECT_EQ(CameraNow(), framing) << "confirmed: back on the game's framing at once";
    EXPECT_TRUE(PaletteShown()) << "the next region's palette";
    Pick(0);
    Run(1.1f);
    const game::CameraView next = CameraNow();
    EXPECT_EQ(next.centre, Region(1)->mask->position().xy()) << "the game framed region 1";

    WheelAt(pen0, 2);
    ASSERT_TRUE(Zoom().IsActive());
    ASSERT_FALSE(PaletteShown());
    level->Undo();  // reopens region 1's palette
    EXPECT_FALSE(Zoom().IsActive());
    EXPECT_TRUE(PaletteShown());
    EXPECT_EQ(CameraNow(), next) << "the palette opens on the game's framing";

    // Put away for another screen (the pen shop), the level leaves the framing as it was.
    Pick(0);
    Run(1.1f);
    const game::CameraView framed = CameraNow();
    WheelAt(pen0, 2);
    ASSERT_TRUE(Zoom().IsActive());
    level->gameObject()->SetActive(false);
    EXPECT_EQ(CameraNow(), framed);
    EXPECT_EQ(PenScale(), 1.f);
}

TEST_F(ColouringZoom, SwitchedOffTheWheelAndARightDragChangeNothing) {
    access->SetZoom(false);
    OpenRegion(0);
    const game::CameraView framing = CameraNow();
    WheelAt(pen0, 3);
    RightDragFrom(pen0, {80, 40});
    EXPECT_EQ(CameraNow(), framing);
    EXPECT_FALSE(Zoom().IsActive());

    // Turned off while zoomed: the game's framing comes back.
    access->SetZoom(true);
    WheelAt(pen0, 3);
    ASSERT_TRUE(Zoom().IsActive());
    access->SetZoom(false);
    Frames(1);
    EXPECT_EQ(CameraNow(), framing);
}

}  // namespace
