// The player's zoom on top of the game's framing, through the camera manager and a real
// camera that draws into part of the screen: zooming keeps the world point under the pointer
// where it is, the view never leaves the picture, zooming back out and any new move by the
// game return to the game's own framing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kEps = 1e-3f;
// The framing the game set: a region near the picture's left edge.
const CameraView kFraming{{-5.f, 1.f}, 4.f};
const Rect kPicture{-8.f, -10.f, 16.f, 20.f};

class UserZoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        manager = GameObject::Create("Cameras")->AddComponent<CameraManager>();
        main = GameObject::Create("Main")->AddComponent<Camera>();
        ui = GameObject::Create("UI")->AddComponent<Camera>();
        for (Camera* c : {main, ui}) {
            c->viewportRect = {0, 0.15f, 1, 0.7f};  // the picture area between the bars
            c->transform()->set_position({kFraming.centre.x, kFraming.centre.y, -10});
            c->orthographicSize = kFraming.size;
        }
        manager->_cameraMain = main;
        manager->_cameraUi = ui;
        manager->SetUserZoomArea(kPicture);
        engine.Frame(kDt);
    }
    // A screen point at fractions (u, v) of the camera's viewport.
    Vec2 ScreenAt(float u, float v) const { return {u * 1080.f, (0.15f + v * 0.7f) * 1920.f}; }
    Vec2 WorldUnder(Vec2 screen) const {
        return main->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    }
    // The rectangle the view may use: the picture, grown to take in the framing's own view.
    Rect Allowed() const {
        const float w = kFraming.size * main->aspect();
        return Rect::MinMax({std::min(kPicture.x, kFraming.centre.x - w), kPicture.y},
                            {kPicture.Max().x, kPicture.Max().y});
    }
    void ExpectOnPicture(const char* when) const {
        const Rect v = main->WorldViewRect(), a = Allowed();
        EXPECT_GE(v.x, a.x - kEps) << when;
        EXPECT_GE(v.y, a.y - kEps) << when;
        EXPECT_LE(v.Max().x, a.Max().x + kEps) << when;
        EXPECT_LE(v.Max().y, a.Max().y + kEps) << when;
        EXPECT_EQ(ui->transform()->position(), main->transform()->position()) << when;
        EXPECT_EQ(ui->orthographicSize, main->orthographicSize) << when;
    }
    void ExpectOnFraming(const char* when) const {
        EXPECT_EQ(main->orthographicSize, kFraming.size) << when;
        EXPECT_EQ(main->transform()->position(), (Vec3{kFraming.centre.x, kFraming.centre.y, -10}))
            << when;
    }

    Engine engine;
    CameraManager* manager = nullptr;
    Camera *main = nullptr, *ui = nullptr;
};

struct ZoomCase {
    const char* name;
    float u, v;                  // the pointer, as fractions of the viewport
    std::vector<float> changes;  // successive factor changes (wheel notches, pinch ratios)
    Vec2 panAfterFirst{};        // a drag (pixels) after the first change
    bool meetsTheEdge = false;   // a zoom out has to leave the anchor for the picture's edge
};

class ZoomAround : public UserZoomTest, public ::testing::WithParamInterface<ZoomCase> {};

// Zooming in never needs to move the view off the anchor (the new view lies inside the old
// one); zooming out keeps it unless the view would leave the picture, and then it sits on the
// picture's edge. Either way the factor stays within [1, 3].
TEST_P(ZoomAround, KeepsThePointUnderThePointerAndTheViewOnThePicture) {
    const ZoomCase& c = GetParam();
    const Vec2 pointer = ScreenAt(c.u, c.v);
    bool leftTheAnchor = false;
    for (size_t i = 0; i < c.changes.size(); ++i) {
        const float change = c.changes[i];
        if (i == 1) manager->PanByScreen(c.panAfterFirst);
        const Vec2 before = WorldUnder(pointer);
        const float factor = manager->userZoom().factor();
        const float expected = std::clamp(factor * change, 1.f, UserZoom::kMaxFactor);
        manager->ZoomAtScreen(pointer, change);
        engine.Frame(kDt);
        EXPECT_NEAR(manager->userZoom().factor(), expected > 1.001f ? expected : 1.f, kEps);
        EXPECT_NEAR(main->orthographicSize, kFraming.size / manager->userZoom().factor(), kEps);
        ExpectOnPicture(c.name);
        const Vec2 after = WorldUnder(pointer);
        if (!manager->userZoom().IsActive()) {
            ExpectOnFraming("zoomed all the way out");
            continue;
        }
        const bool zoomIn = expected >= factor;
        if (zoomIn) {
            EXPECT_NEAR(after.x, before.x, kEps) << c.name << " x" << expected;
            EXPECT_NEAR(after.y, before.y, kEps) << c.name << " x" << expected;
        } else if (Vec2::Distance(after, before) > kEps) {
            // Moved off the anchor: only because the view met the picture's edge.
            const Rect v = main->WorldViewRect(), a = Allowed();
            const bool onEdge =
                std::abs(v.x - a.x) < kEps || std::abs(v.Max().x - a.Max().x) < kEps ||
                std::abs(v.y - a.y) < kEps || std::abs(v.Max().y - a.Max().y) < kEps;
            leftTheAnchor = true;
            EXPECT_TRUE(onEdge) << c.name << ": the point under the pointer moved by "
                                << Vec2::Distance(after, before) << " with the view off every edge";
        }
    }
    EXPECT_EQ(leftTheAnchor, c.meetsTheEdge);
}

INSTANTIATE_TEST_SUITE_P(
    FactorsAndPointers, ZoomAround,
    ::testing::Values(ZoomCase{"Centre", 0.5f, 0.5f, {1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f}},
                      ZoomCase{"TopLeftCorner", 0.02f, 0.98f, {2.f, 1.5f}},
                      ZoomCase{"BottomRight", 0.9f, 0.1f, {3.f}},
                      ZoomCase{"PinchSteps", 0.3f, 0.6f, {1.07f, 1.1f, 1.2f, 1.3f, 1.1f}},
                      ZoomCase{"PastTheMaximum", 0.6f, 0.4f, {2.5f, 2.f, 1.25f}},
                      ZoomCase{"InThenOutNearTheEdge", 0.05f, 0.5f, {3.f, 0.8f, 0.8f}},
                      ZoomCase{"InThenOutInTheMiddle", 0.7f, 0.5f, {3.f, 0.8f}},
                      ZoomCase{"InThenAllTheWayOut", 0.25f, 0.75f, {2.f, 0.8f, 0.8f, 0.8f, 0.8f}},
                      ZoomCase{"OutAfterADragToTheTop", 0.5f, 0.9f, {3.f, 0.7f}, {0, -4000}, true},
                      ZoomCase{
                          "OutAfterADragToTheRight", 0.1f, 0.5f, {2.f, 0.8f}, {-9000, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A right drag or two fingers move the view with the pointer, as far as the picture's edge;
// at the game's own framing there is nothing to pan.
TEST_F(UserZoomTest, PanFollowsThePointerAndStopsAtThePicturesEdge) {
    manager->PanByScreen({200, 0});
    engine.Frame(kDt);
    ExpectOnFraming("a pan before any zoom");

    const Vec2 p = ScreenAt(0.5f, 0.5f);
    manager->ZoomAtScreen(p, 2.f);
    const Vec2 grabbed = WorldUnder(p);
    manager->PanByScreen({0, -100});
    engine.Frame(kDt);
    const Vec2 moved = WorldUnder(p + Vec2{0, -100});
    EXPECT_NEAR(moved.x, grabbed.x, kEps);
    EXPECT_NEAR(moved.y, grabbed.y, kEps) << "the picture follows the pointer";

    for (Vec2 d : {Vec2{5000, 0}, Vec2{-9000, 0}, Vec2{0, 9000}, Vec2{0, -9000}}) {
        manager->PanByScreen(d);
        engine.Frame(kDt);
        ExpectOnPicture("a long drag");
    }
    EXPECT_NEAR(main->WorldViewRect().Max().y, kPicture.Max().y, kEps)
        << "dragged down, the view stops at the picture's top";
}

// The game framing a new region (a move or a zoom of its own) drops the player's zoom first,
// so its glide starts from the framing; a glide already running when the player zooms carries
// the zoom along.
TEST_F(UserZoomTest, TheGamesOwnMovesTakeOverFromThePlayersZoom) {
    manager->ZoomAtScreen(ScreenAt(0.5f, 0.5f), 2.f);
    engine.Frame(kDt);
    ASSERT_TRUE(manager->userZoom().IsActive());
    manager->SetOrthographicSizeTwoCam(6.f, 1.f);
    EXPECT_FALSE(manager->userZoom().IsActive());
    ExpectOnFraming("at once when the game moves");
    engine.RunFor(0.5f, kDt);
    const float midway = main->orthographicSize;
    EXPECT_GT(midway, kFraming.size);
    EXPECT_LT(midway, 6.f);

    manager->ZoomAtScreen(ScreenAt(0.5f, 0.5f), 2.f);
    engine.RunFor(0.7f, kDt);
    EXPECT_NEAR(main->orthographicSize, 3.f, kEps) << "the glide's end, zoomed 2x";
    manager->ResetUserZoom();
    EXPECT_EQ(main->orthographicSize, 6.f) << "back on the game's framing";
}

}  // namespace
