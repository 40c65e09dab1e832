/*
 * Exercises polygon colliders through both their own overlap calls and the scene-wide Physics2D
 * queries. The fixture owns an Engine and places unit squares whose edges are easy to compute by
 * hand, so an expected hit or miss follows from a position, scale or radius. A collider's own
 * calls test its shape even while it is disabled, whereas the Physics2D queries also apply enabled
 * state, active state, destruction, layers and depth order. A scheduled destruction is completed
 * by Frame().
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/support/Shapes.h"

namespace engine {
namespace {

// Centred on the origin, so an untransformed collider reaches 0.5 to each side of its object's
// position.
const PolygonPath kUnitSquare = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

class ColliderTest : public ::testing::Test {
  protected:
    PolygonCollider2D* Square(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->set_localPosition(position);
        auto* c = go->AddComponent<PolygonCollider2D>();
        c->set_points(kUnitSquare);
        return c;
    }
    Engine engine;
};

TEST_F(ColliderTest, WorldTransformOfTheHierarchyIsApplied) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->set_localPosition({10, 0, 0});
    parent->transform()->set_localRotation(90);
    parent->transform()->set_localScale({2, 2, 1});
    auto* c = Square("child", {1, 0, 0}, parent->transform());
    // Local (1, 0) -> scaled (2, 0) -> rotated (0, 2) -> moved (10, 2); the square is 2 wide.
    EXPECT_TRUE(c->OverlapPoint({10, 2}));
    // Scale 2 makes the half side 1, so the square covers x 9 to 11 and y 1 to 3.
    EXPECT_TRUE(c->OverlapPoint({10.9f, 2.9f}));
    EXPECT_FALSE(c->OverlapPoint({11.1f, 2}));
    EXPECT_FALSE(c->OverlapPoint({1, 0}));  // the untransformed place
    Rect b = c->bounds();
    EXPECT_NEAR(b.Center().x, 10, 1e-4f);
    EXPECT_NEAR(b.Center().y, 2, 1e-4f);
    EXPECT_NEAR(b.width, 2, 1e-4f);

    c->set_offset({0.5f, 0});  // offsets are local: 0.5 * 2 along the rotated x axis = +1 in y
    EXPECT_NEAR(c->bounds().Center().y, 3, 1e-4f);
}

TEST_F(ColliderTest, QueriesSkipDisabledInactiveAndDestroyed) {
    auto* a = Square("a", {0, 0, 0});
    // The first square covers x -0.5 to 0.5 and this one -0.3 to 0.7, so the query point at 0.1 is
    // in both.
    auto* b = Square("b", {0.2f, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);

    a->set_enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), b);
    EXPECT_TRUE(a->OverlapPoint({0.1f, 0}));  // the shape itself still answers
    a->set_enabled(true);

    auto* holder = GameObject::Create("holder");
    auto* child = Square("c", {0, 0, 0}, holder->transform());
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 3u);
    holder->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);
    holder->SetActive(true);

    // The raw pointer can't be used to ask about the object after Frame(), so a Ref is taken
    // beforehand.
    Ref<PolygonCollider2D> ref(child);
    Destroy(holder);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);  // scheduled: already out
    engine.Frame(1.f / 60);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(ColliderTest, LayerMaskAndDepthOrder) {
    // Hits are expected by rising z. Creation order differs from depth order here, so results in
    // creation order would fail.
    auto* back = Square("back", {0, 0, 5});
    auto* front = Square("front", {0, 0, -1});
    auto* ignored = Square("ignored", {0, 0, -9});
    ignored->gameObject()->set_layer(Physics2D::kIgnoreRaycastLayer);
    auto* ui = Square("ui", {0, 0, 0});
    ui->gameObject()->set_layer(5);

    auto hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], front);
    EXPECT_EQ(hits[1], ui);
    EXPECT_EQ(hits[2], back);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::kAllLayers).front(), ignored);
    // The mask has one bit per layer; 1 << 5 admits layer 5 only, so ui wins although front has
    // the lower z.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), ui);
}

TEST_F(ColliderTest, HolesAndSeveralPaths) {
    auto* c = GameObject::Create("ring")->AddComponent<PolygonCollider2D>();
    c->SetPath(0, testshapes::Circle({0, 0}, 3, 32));
    c->SetPath(1, testshapes::Circle({0, 0}, 1, 32));  // same winding: still a hole
    c->SetPath(3, {{10, 10}, {11, 10}, {11, 11}});     // grows the count with an empty path 2
    EXPECT_EQ(c->pathCount(), 4);
    EXPECT_TRUE(c->GetPath(2).empty());
    EXPECT_TRUE(c->GetPath(9).empty());
    EXPECT_TRUE(c->OverlapPoint({2, 0}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    EXPECT_TRUE(c->OverlapPoint({10.8f, 10.2f}));
    // 32 + 32 + 0 + 3 points.
    EXPECT_EQ(c->GetTotalPointCount(), 67);
    // Cutting to one path drops the hole, so the centre becomes solid.
    c->set_pathCount(1);
    EXPECT_TRUE(c->OverlapPoint({0, 0}));
}

TEST_F(ColliderTest, OverlapCircleTouchesEdgesAndContainsCentre) {
    auto* c = Square("sq", {0, 0, 0});
    EXPECT_TRUE(c->OverlapCircle({0, 0}, 0.01f));     // centre inside
    // The edge at x = 0.5 is 0.5 away from the circle's centre, so 0.51 reaches it and 0.49 does
    // not.
    EXPECT_TRUE(c->OverlapCircle({1.0f, 0}, 0.51f));  // reaches the right edge
    EXPECT_FALSE(c->OverlapCircle({1.0f, 0}, 0.49f));
    // The corner (0.5, 0.5) is sqrt(0.5), about 0.707, away; comparing each axis alone would
    // accept 0.70 as well.
    EXPECT_TRUE(c->OverlapCircle({1.0f, 1.0f}, 0.71f));  // reaches the corner
    EXPECT_FALSE(c->OverlapCircle({1.0f, 1.0f}, 0.70f));
    EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 0}, 0.6f), c);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 0}, 0.6f).empty());
}

TEST_F(ColliderTest, ConvexShapesAreInWorldSpace) {
    auto* go = GameObject::Create("region");
    go->transform()->set_localPosition({100, 50, 0});
    auto* c = go->AddComponent<PolygonCollider2D>();
    c->set_points(testshapes::LShape());
    auto shapes = c->CreateConvexShapes();
    ASSERT_FALSE(shapes.empty());
    float area = 0;
    for (auto& s : shapes) {
        area += Polygon::Area(s);
        // A convex piece contains its centroid, and OverlapPoint takes world positions, so pieces
        // left in local space would miss by (100, 50).
        EXPECT_TRUE(c->OverlapPoint(Polygon::Centroid(s)));
        EXPECT_LE(s.size(), 8u);
    }
    EXPECT_NEAR(area, 7.f, 0.01f);
    EXPECT_TRUE(GameObject::Create("empty")
                    ->AddComponent<PolygonCollider2D>()
                    ->CreateConvexShapes()
                    .empty());
}

}  // namespace
}  // namespace engine
