/*
 * Checks that paired camera moves and zooms bring the main and the UI camera to the same target
 * and call back once, either after the tween or at once for a zero duration. The fixture creates
 * bare cameras and assigns them to the manager by hand; the tween tests then step the engine and
 * look at the cameras midway and just after the end. The shake test stands apart with its own
 * engine and a seeded random sequence, and follows one shake frame by frame until the object is
 * back at its start.
 */
#include "game/_Game/Scripts/Camera/CameraManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/_Game/Scripts/Camera/CameraShaker.h"
#include "game/_Game/Scripts/Camera/FlashManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 1.f / 60.f;

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = GameObject::Create("Cameras")->AddComponent<CameraManager>();
        main = GameObject::Create("Main")->AddComponent<Camera>();
        ui = GameObject::Create("UI")->AddComponent<Camera>();
        level = GameObject::Create("Level")->AddComponent<Camera>();
        manager->_cameraMain = main;
        manager->_cameraUi = ui;
        manager->_levelCamera = level;
    }
    // Constructed with the fixture, so it is there before SetUp creates the first object.
    Engine engine;
    CameraManager* manager = nullptr;
    Camera *main = nullptr, *ui = nullptr, *level = nullptr;
};

}  // namespace

TEST_F(CameraTest, TweenedMoveBringsBothCamerasThereAndCallsBackOnce) {
    const Vec3 p{3, -2, -10};
    int calls = 0;
    // The call returns the manager itself, which is what allows calls to be chained.
    EXPECT_EQ(manager->SetPositionTwoCam(p, 1.f, [&] { ++calls; }), manager);
    engine.RunFor(0.5f, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(main->transform()->position().x, 0.5f);
    EXPECT_LT(main->transform()->position().x, 3.f);
    EXPECT_EQ(main->transform()->position(), ui->transform()->position()) << "in step";
    // 0.5 s plus 0.6 s passes the 1 s duration with a margin of several frames, so the end does
    // not hang on rounding.
    engine.RunFor(0.6f, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(main->transform()->position(), p);
    EXPECT_EQ(ui->transform()->position(), p);
    // Another second shows that the callback does not repeat once the tween is over.
    engine.RunFor(1.f, kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraTest, ZeroDurationSetsBothAtOnce) {
    main->orthographicSize = ui->orthographicSize = 5;
    int calls = 0;
    // No frame is run in this test: both calls must take effect before they return. The zoom also
    // shows that an empty callback is accepted.
    manager->SetOrthographicSizeTwoCam(8.f, 0.f, nullptr)->SetPositionTwoCam({1, 1, -10}, 0.f, [&] {
        ++calls;
    });
    EXPECT_FLOAT_EQ(main->orthographicSize, 8.f);
    EXPECT_FLOAT_EQ(ui->orthographicSize, 8.f);
    EXPECT_EQ(ui->transform()->position(), Vec3(1, 1, -10));
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraTest, TweenedZoomAndOverlappingMoves) {
    main->orthographicSize = ui->orthographicSize = 5;
    int calls = 0;
    manager->SetOrthographicSizeTwoCam(10.f, 1.f, [&] { ++calls; });
    engine.RunFor(1.05f, kDt);
    EXPECT_FLOAT_EQ(main->orthographicSize, 10.f);
    EXPECT_FLOAT_EQ(ui->orthographicSize, 10.f);
    EXPECT_EQ(calls, 1);

    // A second move does not cancel the first; both callbacks run.
    int first = 0, second = 0;
    // The first move spans 0 to 1 s and the second 0.5 to 1.5 s. During the last half second only
    // the second still writes the position, so the camera ends at -4 although the first move aimed
    // at 4.
    manager->SetPositionTwoCam({4, 0, 0}, 1.f, [&] { ++first; });
    engine.RunFor(0.5f, kDt);
    manager->SetPositionTwoCam({-4, 0, 0}, 1.f, [&] { ++second; });
    engine.RunFor(1.2f, kDt);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(main->transform()->position().x, -4.f, 1e-4f);
}

TEST_F(CameraTest, LevelCameraIsShownAndHidden) {
    manager->ActiveLevelCamera(false);
    EXPECT_FALSE(level->gameObject()->activeSelf());
    manager->ActiveLevelCamera(true);
    EXPECT_TRUE(level->gameObject()->activeSelf());
}

TEST_F(CameraTest, WithoutAUiCameraTheCallbackStillComesAfterTheMove) {
    // With the UI camera gone, the callback must depend on the main camera's move: neither lost
    // nor called early.
    manager->_cameraUi.Reset();
    int calls = 0;
    manager->SetPositionTwoCam({2, 0, 0}, 1.f, [&] { ++calls; });
    engine.RunFor(0.5f, kDt);
    EXPECT_EQ(calls, 0);
    engine.RunFor(0.6f, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(main->transform()->position(), Vec3(2, 0, 0));
}

TEST(CameraShakerTest, ShakesAroundItsStartFadesAndEndsThere) {
    Engine engine;
    Random::InitState(7);
    auto* go = GameObject::Create("Rig");
    go->AddComponent<FlashManager>();  // a singleton without behaviour sits anywhere
    auto* shaker = go->AddComponent<CameraShaker>();
    go->transform()->set_position({1, 2, -10});
    // The start is away from zero in position and rotation, so a shake that ended at the origin
    // would be noticed.
    go->transform()->set_rotation(5);
    CameraShaker::Shake(0.5f, 0.3f);
    EXPECT_EQ(CameraShaker::Instance(), shaker);
    float maxEarly = 0, maxLate = 0, maxTurn = 0;
    // 30 frames of 1/60 s cover exactly the 0.5 s of the shake.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(kDt);
        const Vec3 d = go->transform()->position() - Vec3{1, 2, -10};
        const float off = d.xy().Length();
        EXPECT_LE(off, 0.3f + 1e-4f);
        EXPECT_FLOAT_EQ(d.z, 0);
        // The peaks of the first ten and the last ten frames are compared, because single random
        // offsets need not shrink from one frame to the next.
        if (i < 10) maxEarly = std::max(maxEarly, off);
        if (i >= 20) maxLate = std::max(maxLate, off);
        maxTurn = std::max(maxTurn, std::abs(go->transform()->rotation() - 5));
    }
    EXPECT_GT(maxEarly, 0.1f) << "it shook";
    EXPECT_LT(maxLate, maxEarly) << "it fades out";
    EXPECT_LE(maxTurn, 0.3f + 1e-3f);
    EXPECT_GT(maxTurn, 0.f);
    engine.RunFor(0.1f, kDt);
    // The position must match exactly, so no offset is left behind for a following shake to build
    // on.
    EXPECT_EQ(go->transform()->position(), Vec3(1, 2, -10));
    EXPECT_NEAR(go->transform()->rotation(), 5, 1e-4);
}
