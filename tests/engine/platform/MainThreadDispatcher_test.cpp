/*
 * Checks how work posted from other threads reaches the main thread, and how a continuation is
 * kept to a single run. MainThreadDispatcher queues actions until Pump runs them on the calling
 * thread, either directly or from an Engine it is attached to. OneShot guards a callback against
 * repeated or racing calls, and Bind joins the two so that a callback called on a foreign thread
 * continues at the next Pump.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/OneShot.h"

namespace engine {
namespace {

TEST(MainThreadDispatcher, ActionFromAnotherThreadRunsOnTheMainThreadOnlyAtPump) {
    MainThreadDispatcher d;
    std::atomic<int> ran{0};
    std::thread::id ranOn;
    std::thread worker([&] {
        d.Enqueue([&] {
            ranOn = std::this_thread::get_id();
            ++ran;
        });
    });
    // Joining first makes sure the action is queued before the counts are read, so the zero shows
    // that posting alone ran nothing.
    worker.join();
    EXPECT_EQ(ran.load(), 0) << "posting must not run the action";
    EXPECT_EQ(d.PendingCount(), 1u);
    EXPECT_EQ(d.Pump(), 1);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(d.Pump(), 0) << "an action runs once";
}

// The first Pump handles the two actions queued before it and returns 2. Action 1 posts another
// while running, which waits for the second Pump, so an action that reposts itself cannot keep one
// Pump going forever.
TEST(MainThreadDispatcher, KeepsOrderAndDefersActionsPostedWhilePumping) {
    MainThreadDispatcher d;
    std::vector<int> order;
    d.Enqueue([&] {
        order.push_back(1);
        d.Enqueue([&] { order.push_back(3); });
    });
    d.Enqueue([&] { order.push_back(2); });
    EXPECT_EQ(d.Pump(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.Pump(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadDispatcher, ThrowingActionIsLoggedAndTheOthersStillRun) {
    MainThreadDispatcher d;
    LogCapture logs;
    bool after = false;
    d.Enqueue([] { throw std::runtime_error("boom"); });
    d.Enqueue([&] { after = true; });
    // The action that threw counts as handled, hence 2 and not 1.
    EXPECT_EQ(d.Pump(), 2);
    EXPECT_TRUE(after);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Main-thread action failed: boom"));
}

TEST(MainThreadDispatcher, ManyProducersLoseNothing) {
    MainThreadDispatcher d;
    // Needs no atomic, since the increments run inside Pump and the producers only enqueue them.
    int sum = 0;  // only touched on the main thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) d.Enqueue([&] { ++sum; });
        });
    for (auto& t : threads) t.join();
    d.Pump();
    // Four threads post 500 increments each: 4 * 500 = 2000.
    EXPECT_EQ(sum, 2000);
}

TEST(MainThreadDispatcher, AttachedDispatcherPumpsAtTheStartOfEachFrame) {
    Engine engine;
    MainThreadDispatcher d;
    d.AttachTo(engine);
    int ran = 0;
    d.Enqueue([&] { ++ran; });
    engine.Frame(0.02f);
    EXPECT_EQ(ran, 1);
    d.Detach();
    d.Enqueue([&] { ++ran; });
    engine.Frame(0.02f);
    EXPECT_EQ(ran, 1) << "detached: nothing pumps";
}

// The call returns whether it ran the continuation: 7 gets through, while 8 and 9 are refused and
// leave last untouched.
TEST(OneShot, RunsTheContinuationOnceHoweverOftenItIsCalled) {
    int runs = 0;
    int last = 0;
    OneShot<void(int)> once([&](int v) {
        ++runs;
        last = v;
    });
    auto copy = once;  // copies share the guard
    EXPECT_TRUE(once(7));
    EXPECT_FALSE(copy(8));
    EXPECT_FALSE(once(9));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(last, 7);
    EXPECT_TRUE(copy.HasRun());
}

// Once the local token is reset, the continuation holds the only strong reference, so the weak
// pointer expires exactly when the capture is released. The OneShot itself is still alive at that
// point.
TEST(OneShot, ReleasesWhatTheContinuationCapturedAfterRunning) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    OneShot<void()> once([token] {});
    token.reset();
    EXPECT_FALSE(watch.expired());
    once();
    EXPECT_TRUE(watch.expired());
}

TEST(OneShot, RacingCallersRunItOnce) {
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> runs{0};
        OneShot<void()> once([&] { ++runs; });
        std::vector<std::thread> threads;
        // Each thread captures its own copy, so the guard has to be shared between copies and
        // decided atomically. Repeated rounds give the race more chances to appear.
        for (int t = 0; t < 4; ++t) threads.emplace_back([once] { once(); });
        for (auto& t : threads) t.join();
        ASSERT_EQ(runs.load(), 1);
    }
}

TEST(MainThreadDispatcher, CallbackDeliveredTwiceFromAnotherThreadContinuesOnceAtPump) {
    MainThreadDispatcher d;
    std::vector<bool> results;
    std::thread::id ranOn;
    auto callback = d.Bind<bool>(OneShot<void(bool)>([&](bool ok) {
        ranOn = std::this_thread::get_id();
        results.push_back(ok);
    }));
    std::thread sdk([&] {
        callback(true);
        callback(false);  // the duplicate a real SDK may send
    });
    sdk.join();
    // Both calls have returned by now, yet nothing has continued, because the bound callback waits
    // for Pump.
    EXPECT_TRUE(results.empty());
    d.Pump();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
