// The pen holder's press-in and alternating tilt, and the skin's direction checks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/_Game/Scripts/Gameplay/Pen/Pen.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenAnimation.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"

using namespace engine;
using game::Pen;
using game::PenControl;

namespace {

// Steps a headless engine by fixed frames and reads the result of pen calls after each stretch of
// time. The PenTest cases share a holder with a pencil child: they press, release or drag through
// PenControl and read the child's rotation, so the state left by one press decides what the next
// one shows. The PenDirection cases need no holder; one calls the static direction function with
// chosen points, the other lets a Pen skin watch its own transform and counts animation changes.
// Time advances only through Frame, Run and RunFor.
constexpr float kDt = 1.f / 60.f;

class PenTest : public ::testing::Test {
  protected:
    // The scope holds back every Awake until SetUp returns, so tfPencil and the pencil's offset
    // are in place before PenControl first runs.
    void SetUp() override {
        ConstructionScope scope;
        auto* holder = GameObject::Create("PenHolder");
        pen = holder->AddComponent<PenControl>();
        auto* pencil = GameObject::Create("Pencil", holder->transform());
        pencil->transform()->set_localPosition({0.15f, 0.25f, 0});
        pen->tfPencil = pencil->transform();
    }
    float Tilt() const { return pen->tfPencil->localRotation(); }
    // A slow press: held long enough for the press-in, then released and settled.
    void SlowPress() {
        pen->StartMove(true);
        engine.RunFor(0.3f, kDt);
        pen->EndMove();
        engine.RunFor(0.3f, kDt);
    }

    Engine engine;
    PenControl* pen = nullptr;
};

TEST_F(PenTest, TiltAlternatesOnSlowPressesAfterTheFirst) {
    engine.Frame(kDt);
    EXPECT_EQ(pen->cachedPosChild, Vec3(0.15f, 0.25f, 0));
    SlowPress();
    EXPECT_FLOAT_EQ(Tilt(), 0.f) << "no press-in had finished before the first press";
    // The first press only arms the tilt, so these are presses two to five: -5, back to 0, -5,
    // back to 0.
    const float expected[] = {-5.f, 0.f, -5.f, 0.f};
    for (float e : expected) {
        SlowPress();
        EXPECT_NEAR(Tilt(), e, 1e-4f);
    }
    // The tip rests at its offset again after each release.
    EXPECT_NEAR(pen->tfPencil->localPosition().y, 0.25f, 1e-4f);
}

TEST_F(PenTest, QuickReleaseCancelsThePressInSoTheNextPressDoesNotTilt) {
    engine.Frame(kDt);
    SlowPress();           // arms the tilt
    pen->StartMove(true);  // tilts to -5 and starts a press-in
    // Two frames are about 0.033 s, well short of the 0.1 s press-in.
    engine.Run(2, kDt);
    pen->EndMove();  // within 0.1 s: the press-in never completes
    engine.RunFor(0.3f, kDt);
    const float afterQuick = Tilt();
    pen->StartMove(true);
    engine.RunFor(0.3f, kDt);
    EXPECT_FLOAT_EQ(Tilt(), afterQuick);
}

TEST_F(PenTest, ColouringTiltNeedsAMoveOfTheThreshold) {
    engine.Frame(kDt);
    Transform* t = pen->transform();
    t->set_position(t->position() + Vec3{0.049f, 0, 0});
    pen->DragPaint();
    engine.RunFor(0.6f, kDt);
    EXPECT_FLOAT_EQ(Tilt(), 0.f);
    // This step alone is far below the threshold, but 0.049 + 0.002 = 0.051 crosses it. The
    // distance must therefore build up across DragPaint calls that did not tilt.
    t->set_position(t->position() + Vec3{0.002f, 0, 0});
    pen->DragPaint();
    engine.RunFor(0.6f, kDt);
    EXPECT_NEAR(Tilt(), 3.f, 1e-4f);
}

TEST(PenDirection, StateOfAMove) {
    using S = Pen::DirectionState;
    EXPECT_EQ(Pen::UpdateState({1, 1, 0}, {1, 1, 0}), S::Idle);
    // The larger axis wins: |2| beats |1|, so the sign of x decides.
    EXPECT_EQ(Pen::UpdateState({0, 0, 0}, {2, 1, 0}), S::Right);
    EXPECT_EQ(Pen::UpdateState({0, 0, 0}, {-2, 1, 0}), S::Left);
    EXPECT_EQ(Pen::UpdateState({0, 0, 0}, {1, 1, 0}), S::Up);  // exact diagonal: vertical
    EXPECT_EQ(Pen::UpdateState({0, 0, 0}, {1, -1, 0}), S::Down);
}

TEST(PenDirection, ChecksEveryIntervalAndIdlesWhenStill) {
    Engine engine;
    Pen* pen = nullptr;
    game::PenAnimation* anim = nullptr;
    {
        ConstructionScope scope;
        auto* go = GameObject::Create("Pen");
        pen = go->AddComponent<Pen>();
        anim = go->AddComponent<game::PenAnimation>();
        pen->anim = anim;
        pen->_codes = {{Pen::DirectionState::Up, "up"},
                       {Pen::DirectionState::Down, "down"},
                       {Pen::DirectionState::Left, "left"},
                       {Pen::DirectionState::Right, "right"},
                       {Pen::DirectionState::Idle, "idle"}};
    }
    engine.Frame(kDt);
    EXPECT_EQ(anim->CurrentAnimation(), "idle");
    // Moving right every frame for a second: one change of animation, not one per frame.
    const int before = anim->PlayCount();
    for (int i = 0; i < 60; ++i) {
        pen->transform()->set_position(pen->transform()->position() + Vec3{0.05f, 0, 0});
        engine.Frame(kDt);
    }
    EXPECT_EQ(anim->CurrentAnimation(), "right");
    EXPECT_EQ(anim->PlayCount(), before + 1);
    engine.RunFor(0.5f, kDt);  // still for more than an interval
    EXPECT_EQ(anim->CurrentAnimation(), "idle");
    pen->transform()->set_position(pen->transform()->position() + Vec3{0, 0.3f, 0});
    // Long enough for one check to see the jump but not for a second, which would find the pen
    // still and go back to idle.
    engine.RunFor(0.25f, kDt);
    EXPECT_EQ(anim->CurrentAnimation(), "up");
}

}  // namespace
