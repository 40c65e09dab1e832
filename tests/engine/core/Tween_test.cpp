/*
 * Tests tweens that move a transform or call back over time. Creating a tween returns an object
 * that takes its settings in a chain; the engine then advances it as the test runs frames, with no
 * further call on the tween. Frames last 0.02 s, so 25 of them make half a second, and the
 * expected positions follow from that. The endings covered are normal completion, killing with and
 * without completion, and loss of the target.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

class TweenTest : public ::testing::Test {
  protected:
    Engine engine;
    Transform* Make() { return GameObject::Create("t")->transform(); }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactly) {
    auto* t = Make();
    // No ease is set, so the default one shapes the motion. At half time it gives 1 - 0.25 = 0.75
    // of the way to 10, which is 7.5; a linear tween would be at 5.
    Tweens::DOLocalMoveX(t, 10.f, 1.f);
    engine.Run(25, 0.02f);  // 0.5 s
    // OutQuad at half way = 1 - 0.5^2.
    EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f);
    // Brings the total to 1.1 s, past the duration, so the value must stop on the target and not
    // overshoot.
    engine.Run(30, 0.02f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.f);
}

struct ClockCase {
    const char* name;
    bool realtime;
    float timeScale;
    float expectX;  // after 0.5 s of real time on a 1 s linear tween to 1
};
class TweenClock : public ::testing::TestWithParam<ClockCase> {};
TEST_P(TweenClock, FollowsScaledOrRealTime) {
    Engine engine;
    auto* t = GameObject::Create("t")->transform();
    // Set after the engine exists and before the tween starts, so the whole tween runs at this
    // scale.
    Time::set_timeScale(GetParam().timeScale);
    Tweens::DOLocalMoveX(t, 1.f, 1.f)->SetEase(Ease::Linear)->SetUpdate(GetParam().realtime);
    engine.Frame(0.f);
    engine.Run(25, 0.02f);
    EXPECT_NEAR(t->localPosition().x, GetParam().expectX, 1e-3);
}
// At scale 0.5, half a real second counts as 0.25 s, so x is 0.25. At scale 0 the scaled tween
// stays put while the real-time one still reaches 0.5.
INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"scaled", false, 1.f, 0.5f},
                                           ClockCase{"scaled_half", false, 0.5f, 0.25f},
                                           ClockCase{"scaled_zero", false, 0.f, 0.f},
                                           ClockCase{"real_zero", true, 0.f, 0.5f}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TweenTest, DelayLoopsAndYoyo) {
    auto* t = Make();
    int completes = 0;
    Tweens::DOLocalMoveX(t, 1.f, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetDelay(0.5f)
        ->SetLoops(2, LoopType::Yoyo)
        ->OnComplete([&] { ++completes; });
    engine.Frame(0.f);
    engine.Run(25, 0.02f);  // end of delay
    EXPECT_NEAR(t->localPosition().x, 0.f, 1e-4);
    engine.Run(25, 0.02f);  // end of the first loop
    EXPECT_NEAR(t->localPosition().x, 1.f, 1e-4);
    // 12 frames are 0.24 s, which is 0.48 of a 0.5 s loop. The second loop runs backwards, so x
    // has come down from 1 by that much.
    engine.Run(12, 0.02f);
    EXPECT_NEAR(t->localPosition().x, 1.f - 0.48f, 1e-3);
    // Another 0.4 s passes the end of the second loop. Yoyo finishes back at the start value, and
    // OnComplete has run once for the whole tween, not once per loop.
    engine.Run(20, 0.02f);
    EXPECT_NEAR(t->localPosition().x, 0.f, 1e-4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    auto* t = Make();
    bool completed = false;
    Tweens::DOLocalMoveX(t, 1.f, 0.1f)->SetLoops(-1)->OnComplete([&] { completed = true; });
    // 4 s is about 40 loops of 0.1 s, and the tween must still be active.
    engine.Run(200, 0.02f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, KilledTweenNeverCallsBack) {
    auto* t = Make();
    bool called = false;
    auto tw = Tweens::DOLocalMoveX(t, 1.f, 0.2f)->OnComplete([&] { called = true; });
    engine.Run(3, 0.02f);
    // Returns how many tweens of the target were killed.
    EXPECT_EQ(Tweens::Kill(t), 1);
    // 0.6 s is well past the tween's 0.2 s, so a callback that was still pending would show up.
    engine.Run(30, 0.02f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tw->IsActive());

    bool called2 = false;
    auto dc = Tweens::DelayedCall(0.1f, [&] { called2 = true; });
    dc->Kill();
    engine.Run(30, 0.02f);
    EXPECT_FALSE(called2);
}

TEST_F(TweenTest, KillWithCompleteJumpsToEnd) {
    auto* t = Make();
    bool called = false;
    Tweens::DOLocalMoveX(t, 3.f, 1.f)->OnComplete([&] { called = true; });
    engine.Run(2, 0.02f);
    // The second argument asks for completion: after only 0.04 s the value jumps to the end and
    // OnComplete runs within this call.
    Tweens::Kill(t, true);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    auto* t = Make();
    bool called = false;
    auto tw = Tweens::DOLocalMoveX(t, 1.f, 0.2f)->OnComplete([&] { called = true; });
    engine.Run(2, 0.02f);
    Destroy(t->gameObject());
    // The tween outlives its target by many frames here. It must end without touching the
    // transform or calling OnComplete, and leave the manager's list.
    engine.Run(30, 0.02f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndCallsBackInOrder) {
    auto* a = Make();
    auto* b = Make();
    std::vector<std::string> log;
    auto s = Tweens::NewSequence();
    // Join starts with the tween appended before it, so "a" runs from 0 to 0.2 s and "b" from 0 to
    // 0.4 s. The callback waits for the longer one at 0.4 s, and the interval extends the sequence
    // to 0.6 s.
    s->Append(Tweens::DOLocalMoveX(a, 1.f, 0.2f)->OnComplete([&] { log.push_back("a"); }))
        ->Join(Tweens::DOLocalMoveY(b, 1.f, 0.4f)->OnComplete([&] { log.push_back("b"); }))
        ->AppendCallback([&] { log.push_back("cb"); })
        ->AppendInterval(0.2f)
        ->OnComplete([&] { log.push_back("seq"); });
    EXPECT_FLOAT_EQ(s->Duration(), 0.6f);
    engine.Run(40, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "cb", "seq"}));
    EXPECT_FLOAT_EQ(a->localPosition().x, 1.f);
    EXPECT_FLOAT_EQ(b->localPosition().y, 1.f);
}

TEST_F(TweenTest, DelayedCallOnRealTimeIgnoresTimeScale) {
    int n = 0;
    Time::set_timeScale(0.f);
    // The two calls add different amounts, so the sum tells which one ran: 1 for real time alone,
    // 10 for scaled time alone, 11 for both.
    Tweens::DelayedCall(
        0.5f, [&] { ++n; }, true);
    Tweens::DelayedCall(
        0.5f, [&] { n += 10; }, false);
    engine.Run(40, 0.02f);
    EXPECT_EQ(n, 1);
}

TEST_F(TweenTest, CounterReportsWholeNumbers) {
    // Starts outside the range 0 to 20, so it cannot pass for a reported value.
    int last = -1;
    Tweens::Counter(0, 20, 0.5f, [&](int v) { last = v; })->SetEase(Ease::Linear);
    engine.Run(40, 0.02f);
    EXPECT_EQ(last, 20);
}
