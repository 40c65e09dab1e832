/*
 * Tests coroutine routines that a component starts and the engine resumes frame by frame. A
 * routine runs up to its first wait inside StartRoutine; after that it moves on only while the
 * test steps the engine with Frame or Run. The routines report through pointers to locals of the
 * test, so progress can be checked between frames. The waits covered are scaled and real time,
 * next frame, end of frame, predicates and nested routines, along with what ends a routine early.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Host : Component {};

// Writes the real time of its resumption even for a scaled wait, so both kinds can be measured on
// one clock. If the wait never ends, the caller's starting value of -1 stays in place.
Routine WaitThenMark(float seconds, bool realtime, double* firedAt) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    *firedAt = Time::realtimeSinceStartupAsDouble();
}

struct TimingCase {
    const char* name;
    bool realtime;
    float timeScale;
    float wait;
    double expectRealSeconds;  // -1: never within the run
};

class RoutineTiming : public ::testing::TestWithParam<TimingCase> {};
}  // namespace

TEST_P(RoutineTiming, ResumesOnTheRightClock) {
    const auto& c = GetParam();
    Engine engine;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Time::set_timeScale(c.timeScale);
    double firedAt = -1;
    host->StartRoutine(WaitThenMark(c.wait, c.realtime, &firedAt));
    engine.Run(300, 0.02f);  // 6 s of real time
    if (c.expectRealSeconds < 0)
        EXPECT_LT(firedAt, 0);
    else
        EXPECT_NEAR(firedAt, c.expectRealSeconds, 0.021);
}

// A scaled wait of 1 s at scale 0.5 needs 2 s of real time, and at scale 0 it never ends. Real
// waits take 1 s at either scale. A wait of zero still costs one frame, hence 0.02.
INSTANTIATE_TEST_SUITE_P(Clocks, RoutineTiming,
                         ::testing::Values(TimingCase{"scaled_1x", false, 1.f, 1.f, 1.0},
                                           TimingCase{"scaled_half", false, 0.5f, 1.f, 2.0},
                                           TimingCase{"scaled_paused", false, 0.f, 1.f, -1},
                                           TimingCase{"real_paused", true, 0.f, 1.f, 1.0},
                                           TimingCase{"real_double", true, 2.f, 1.f, 1.0},
                                           TimingCase{"zero_wait", false, 1.f, 0.f, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
Routine Steps(std::vector<std::string>* log) {
    log->push_back("start");
    co_await NextFrame{};
    log->push_back("frame");
    co_await EndOfFrame{};
    log->push_back("eof");
}
Routine Inner(int* n) {
    co_await NextFrame{};
    ++*n;
}
// Each nested Inner must finish before the next line runs, so the total is 1 + 1 + 10 = 12. A
// different result would mean a nested routine was skipped or not finished.
Routine Outer(int* n) {
    co_await Inner(n);
    co_await Inner(n);
    *n += 10;
}
// Counts before it waits, so merely starting it already gives one tick.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}
}  // namespace

TEST(Routine, RunsToFirstWaitAtOnceThenAcrossFrames) {
    Engine engine;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // One frame covers both waits: the routine resumes for the frame, then again at the end of
    // that same frame.
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "eof"}));
}

TEST(Routine, AwaitsNestedRoutines) {
    Engine engine;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int n = 0;
    host->StartRoutine(Outer(&n));
    engine.Run(5, 0.02f);
    EXPECT_EQ(n, 12);
}

TEST(Routine, WaitUntilTestsFromNextFrame) {
    Engine engine;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false, done = false;
    struct L {
        // The pointers are parameters because a coroutine copies its parameters into its own
        // frame. Captures of a lambda coroutine would stay in the closure object, which may be
        // gone by the time the routine resumes.
        static Routine Run(bool* f, bool* d) {
            co_await WaitUntil([f] { return *f; });
            *d = true;
        }
    };
    host->StartRoutine(L::Run(&flag, &done));
    engine.Run(3, 0.02f);
    EXPECT_FALSE(done);
    flag = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(done);
}

TEST(Routine, StopsWhenOwnerDeactivatedOrDestroyed) {
    Engine engine;
    auto* a = GameObject::Create("a");
    auto* host = a->AddComponent<Host>();
    int ticks = 0;
    host->StartRoutine(Forever(&ticks));
    engine.Run(3, 0.02f);
    int before = ticks;
    // Activity is switched off and on with no frame between, so the routine must end at the
    // deactivation itself and not at a later check.
    a->SetActive(false);
    a->SetActive(true);
    engine.Run(3, 0.02f);
    EXPECT_EQ(ticks, before) << "a deactivated object's routines end for good";

    auto* b = GameObject::Create("b");
    int t2 = 0;
    b->AddComponent<Host>()->StartRoutine(Forever(&t2));
    Destroy(b);
    engine.Run(3, 0.02f);
    // The single tick comes from StartRoutine; the pending destruction keeps the routine from
    // running again in the next frame.
    EXPECT_EQ(t2, 1);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST(Routine, StartOnInactiveObjectDoesNothing) {
    Engine engine;
    auto* a = GameObject::Create("a");
    auto* host = a->AddComponent<Host>();
    a->SetActive(false);
    int ticks = 0;
    // The result tests false and the count stays 0, so calling the coroutine function runs none of
    // its body; the first step belongs to StartRoutine.
    EXPECT_FALSE(host->StartRoutine(Forever(&ticks)));
    EXPECT_EQ(ticks, 0);
}

namespace {
Routine WaitWhileFlag(bool* f, bool* d) {
    co_await WaitWhile([f] { return *f; });
    *d = true;
}
}  // namespace

TEST(Routine, WaitWhileResumesOnceThePredicateTurnsFalse) {
    Engine engine;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool holding = true, done = false;
    host->StartRoutine(WaitWhileFlag(&holding, &done));
    engine.Run(3, 0.02f);
    EXPECT_FALSE(done);
    // The predicate is tested again in the next frame, so a single frame is enough to finish the
    // routine.
    holding = false;
    engine.Frame(0.02f);
    EXPECT_TRUE(done);
}
