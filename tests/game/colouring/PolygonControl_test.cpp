// Coverage measurement of a colour region: the cover radius around piece bounds centres, the
// strict 80 % threshold, and that the shipped regions are cut so that rubbing feels right.
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"

using namespace engine;
using namespace game;

namespace {

class PolygonControlTest : public ::testing::Test {
  protected:
    PolygonControl* MakeRegion(const PolygonPath& outline,
                               const ConvexDecompositionOptions& options) {
        GameObject* go = GameObject::Create("Outline");
        auto* collider = go->AddComponent<PolygonCollider2D>();
        collider->SetPath(0, outline);
        auto* control = go->AddComponent<PolygonControl>();
        control->parentPolygonCollider = collider;
        control->decompositionOptions = options;
        control->GenCollider();
        return control;
    }
    static ConvexDecompositionOptions OnePiece() {
        ConvexDecompositionOptions o;
        o.cellSize = 100;
        return o;
    }
    Engine engine;
};

struct CoverCase {
    const char* name;
    Vec2 point;
    bool covered;
};

// A right triangle: its bounds centre (1.5, 1.5) and its centroid (1, 1) differ, so the
// table shows which of the two the radius is measured from.
TEST_F(PolygonControlTest, CoverRadiusIsStrictAroundTheBoundsCentre) {
    const std::vector<CoverCase> cases = {
        {"1.19 right of the bounds centre", {1.5f + 1.19f, 1.5f}, true},
        {"1.2 right of the bounds centre", {1.5f + 1.2f, 1.5f}, false},
        {"1.19 along the diagonal",
         {1.5f + 1.19f / std::sqrt(2.f), 1.5f + 1.19f / std::sqrt(2.f)},
         true},
        {"1.25 above the bounds centre", {1.5f, 1.5f + 1.25f}, false},
        {"1.19 left of the centroid, far from the bounds centre", {1.f - 1.19f, 1.f}, false},
        {"on the bounds centre", {1.5f, 1.5f}, true},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonControl* control = MakeRegion({{0, 0}, {3, 0}, {0, 3}}, OnePiece());
        ASSERT_EQ(control->polygonsCount, 1.f);
        control->DisableCollider(c.point);
        EXPECT_EQ(control->currentCount, c.covered ? 1.f : 0.f);
        EXPECT_EQ(control->polygonColliders[0]->gameObject()->activeSelf(), !c.covered);
    }
}

TEST_F(PolygonControlTest, APieceCountsOnceAndUndoingRestoresIt) {
    PolygonControl* control = MakeRegion({{0, 0}, {3, 0}, {0, 3}}, OnePiece());
    control->DisableCollider(Vec2{1.5f, 1.5f});
    control->DisableCollider(Vec2{1.5f, 1.5f});
    control->DisableCollider(control->polygonColliders[0].Get());
    EXPECT_EQ(control->currentCount, 1.f);

    control->SetActiveAllChildPolygon(true);
    control->ResetCurrentCount();
    EXPECT_EQ(control->CountPercent(), 0.f);
    control->DisableCollider(control->polygonColliders[0].Get());
    EXPECT_EQ(control->CountPercent(), 1.f);
}

// The completion test of the region: strictly more than 80 % of the pieces.
TEST_F(PolygonControlTest, OnePieceCompletesAtOnceFivePiecesNeedAllFive) {
    GameObject* regionGo = GameObject::Create("Region");
    auto* region = regionGo->AddComponent<PaintContent>();

    PolygonControl* one = MakeRegion({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}}, OnePiece());
    region->polygonControl = one;
    ASSERT_EQ(one->polygonsCount, 1.f);
    one->DisableCollider(one->polygonColliders[0].Get());
    region->CheckCompletePaint();
    EXPECT_TRUE(region->isCompletedPaint);

    ConvexDecompositionOptions unitCells;
    unitCells.cellSize = 1;
    PolygonControl* five = MakeRegion({{0, 10}, {5, 10}, {5, 11}, {0, 11}}, unitCells);
    region->polygonControl = five;
    region->isCompletedPaint = false;
    ASSERT_EQ(five->polygonsCount, 5.f);
    for (int i = 0; i < 4; ++i) five->DisableCollider(five->polygonColliders[i].Get());
    EXPECT_FLOAT_EQ(five->CountPercent(), 0.8f);
    region->CheckCompletePaint();
    EXPECT_FALSE(region->isCompletedPaint) << "exactly 80 % is not enough";
    five->DisableCollider(five->polygonColliders[4].Get());
    region->CheckCompletePaint();
    EXPECT_TRUE(region->isCompletedPaint);
}

TEST_F(PolygonControlTest, PiecesAreNamedAndSitWhereTheOutlineIs) {
    ConvexDecompositionOptions unitCells;
    unitCells.cellSize = 1;
    GameObject* parent = GameObject::Create("Level");
    parent->transform()->set_position({0, 0, 0});
    PolygonControl* control = MakeRegion({{2, 2}, {5, 2}, {5, 3}, {2, 3}}, unitCells);
    ASSERT_GE(control->polygonColliders.size(), 3u);
    EXPECT_EQ(control->polygonColliders[0]->gameObject()->name(), "Collider 0");
    EXPECT_EQ(control->polygonContainer->name(), "PolygonContainer");
    // Pieces keep world coordinates: their bounds lie inside the outline's.
    for (auto& piece : control->polygonColliders) {
        Rect b = piece->bounds();
        EXPECT_GE(b.x, 2.f - 1e-4f);
        EXPECT_LE(b.x + b.width, 5.f + 1e-4f);
    }
    // Generating again replaces the pieces instead of adding to them.
    control->GenCollider();
    EXPECT_EQ(control->polygonsCount, static_cast<float>(control->polygonColliders.size()));
}

TEST_F(PolygonControlTest, BadInputIsSafe) {
    LogCapture logs;
    PolygonControl* control = MakeRegion({{0, 0}, {1, 0}, {0, 1}}, OnePiece());
    EXPECT_EQ(control->GetPositionOfIndexPolygonCollider(1), Vec3{});
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Out of index list polygon !"));
    Vec3 anchor = control->GetPositionOfIndexPolygonCollider(0);
    EXPECT_NEAR(anchor.x, 1.f / 3 - 0.11f, 1e-4f);
    EXPECT_NEAR(anchor.y, 1.f / 3 + 0.276f, 1e-4f);

    // A degenerate outline gives no pieces: the ratio is not a number and never completes.
    PolygonControl* empty = MakeRegion({{0, 0}, {1, 0}, {2, 0}}, {});
    EXPECT_EQ(empty->polygonsCount, 0.f);
    EXPECT_FALSE(empty->CountPercent() > 0.8f);
}

// Rubbing as the pen does it: back and forth across the region's box in rows 0.6 apart,
// covering around every point that lies inside the outline (the pen must be over the region).
float Rub(PolygonControl& control, const RegionDefinition& region, float maxX) {
    const Rect b = region.bounds;
    int row = 0;
    for (float y = b.y + 0.3f; y < b.y + b.height; y += 0.6f, ++row) {
        for (float s = 0; s <= b.width; s += 0.1f) {
            const float x = (row % 2 == 0) ? b.x + s : b.x + b.width - s;
            const Vec2 p{x, y};
            if (x > maxX || !Polygon::ContainsPoint(region.outline, p)) continue;
            control.DisableCollider(p);
        }
    }
    return control.CountPercent();
}

TEST_F(PolygonControlTest, ShippedRegionsFillByRubbingTheWholeButNotHalf) {
    const std::filesystem::path levels =
        std::filesystem::path(COLORGAME_SOURCE_DIR) / "assets/levels";
    int regions = 0, halfChecked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(levels)) {
        if (entry.path().extension() != ".svg") continue;
        LevelLoadResult loaded = LevelDefinition::Load(entry.path().string());
        if (!loaded.ok()) continue;
        for (const RegionDefinition& r : loaded.level->Regions()) {
            SCOPED_TRACE(entry.path().filename().string() + " " + r.id);
            const auto options = PolygonControl::OptionsForArea(Polygon::Area(r.outline));
            PolygonControl* whole = MakeRegion(r.outline, options);
            ASSERT_GT(whole->polygonsCount, 0.f);
            EXPECT_GT(Rub(*whole, r, 1e9f), 0.8f);
            ++regions;
            // Within 1.2 of the cut line a half rub legitimately reaches the other side, so
            // only regions wide enough for a half to mean something are held to it.
            if (r.bounds.width >= 6.f) {
                PolygonControl* half = MakeRegion(r.outline, options);
                EXPECT_LE(Rub(*half, r, r.bounds.Center().x), 0.8f);
                ++halfChecked;
            }
            DestroyImmediate(whole->gameObject());
        }
    }
    EXPECT_GT(regions, 20);
    EXPECT_GT(halfChecked, 0);
}

}  // namespace
