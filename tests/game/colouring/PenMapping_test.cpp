// Where the pen goes while a region is rubbed: under a mouse pointer, at the press's distance
// from a finger, after the pointer wherever it goes, and as far as the area the player sees.
// Played on the shipped first level with injected pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics2d/Physics2D.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/colouring/ColouringSupport.h"

namespace {

using engine::Input;
using engine::PointerKind;
using engine::Vec2;

constexpr float kNear = 0.06f;

class PenMapping : public colouringtest::RubbingFixture {
  protected:
    // A point of region 0 at least `away` from the pen, inside one of its pieces.
    Vec2 PointOfRegionAwayFromPen(float away) const {
        const game::PolygonControl* pc = Region(0)->polygonControl.Get();
        for (const auto& ref : pc->polygonColliders) {
            const Vec2 c = PieceCentre(ref.Get());
            if (Vec2::Distance(c, pen0) >= away) return c;
        }
        ADD_FAILURE() << "region 0 has no piece " << away << " units from the pen";
        return pen0;
    }
};

struct Case {
    const char* name;
    PointerKind kind;
};

class PenFollows : public PenMapping, public ::testing::WithParamInterface<Case> {};

TEST_P(PenFollows, ThePressAndTheDragOnAndOffThePicture) {
    const PointerKind kind = GetParam().kind;
    const bool mouse = kind == PointerKind::Mouse;
    OpenRegion();
    const Vec2 p = PointOfRegionAwayFromPen(1.f);
    Press(p, kind);
    Frames(10);
    // The press: a mouse takes the tip to the pointer, a finger leaves it where it was.
    const Vec2 expectedAtPress = mouse ? p : pen0;
    EXPECT_LT(Vec2::Distance(Pen(), expectedAtPress), kNear)
        << "pen at (" << Pen().x << ", " << Pen().y << ")";
    const Vec2 offset = Pen() - p;

    // A short drag on the picture paints where the pen is.
    const Vec2 q = p + Vec2{0.3f, 0};
    DragTo(q);
    EXPECT_LT(Vec2::Distance(Pen(), q + offset), kNear);
    EXPECT_GT(Region(0)->mask->childCount(), 0) << "rubbing laid no stroke";

    // Off every collider (above the picture, still on screen) the pen keeps following and lays
    // nothing; it does not run to the middle of the picture.
    const Vec2 off{q.x, 6.5f}, further{q.x + 1.f, 6.5f};
    for (Vec2 v : {off, further})
        ASSERT_EQ(engine::Physics2D::OverlapPoint(v), nullptr) << "a test point is on the picture";
    DragTo(off);
    const int strokes = Region(0)->mask->childCount();
    DragTo(further);
    EXPECT_LT(Vec2::Distance(Pen(), further + offset), kNear)
        << "pen at (" << Pen().x << ", " << Pen().y << ")";
    EXPECT_EQ(Region(0)->mask->childCount(), strokes) << "strokes laid off the picture";
    Release();
}

INSTANTIATE_TEST_SUITE_P(Pointers, PenFollows,
                         ::testing::Values(Case{"Mouse", PointerKind::Mouse},
                                           Case{"Touch", PointerKind::Touch}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenMapping, TheMouseReachesEveryPieceOfARegionAtThePicturesEdge) {
    // The paint area of the layout: the whole canvas, converted with the camera as it is now.
    engine::GameObject* canvasGo = engine::CreateUIObject("PaintArea", nullptr);
    canvasGo->AddComponent<engine::Canvas>();
    auto corner = [&](const char* name, Vec2 anchor) {
        engine::GameObject* go = engine::CreateUIObject(name, canvasGo->transform());
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = {10, 10};
        return rt;
    };
    ui->minPos = corner("MinPos", {0, 0});
    ui->maxPos = corner("MaxPos", {1, 1});

    // The region that reaches furthest right ends at the picture's right edge.
    const auto& regions = definition->Regions();
    int edge = 0;
    for (int i = 1; i < static_cast<int>(regions.size()); ++i)
        if (regions[i].bounds.Max().x > regions[edge].bounds.Max().x) edge = i;
    OpenRegion(edge);
    game::PaintContent* region = Region(edge);
    ASSERT_GT(regions[edge].bounds.Max().x, 4.f) << "the picture is about 10 units wide";

    game::PolygonControl* pc = region->polygonControl.Get();
    for (size_t i = 0; i < pc->polygonColliders.size(); ++i) {
        engine::PolygonCollider2D* piece = pc->polygonColliders[i].Get();
        if (!piece->gameObject()->activeSelf()) continue;
        Press(PieceCentre(piece), PointerKind::Mouse);
        Frames(6);
        EXPECT_FALSE(piece->gameObject()->activeSelf())
            << "piece " << i << " at (" << PieceCentre(piece).x << ", " << PieceCentre(piece).y
            << ") stays uncovered; the pen stopped at (" << Pen().x << ", " << Pen().y << ")";
        Release();
    }
    EXPECT_FLOAT_EQ(pc->CountPercent(), 1.f);
}

}  // namespace
