// The engine's background worker: jobs run in the order posted, off the calling thread, and
// every future handed out becomes ready, also when the worker goes away with jobs queued; a
// reader of a file being written waits for the last write of it.
#include "engine/routine/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(WorkerTest, JobsRunInOrderOffTheCallingThreadAndGiveTheirResults) {
    Worker worker;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;  // written by the worker only, read after WaitIdle
    std::vector<std::shared_future<int>> results;
    std::atomic<bool> offThread{true};
    for (int i = 0; i < 50; ++i)
        results.push_back(worker.Run([i, &order, &offThread, caller] {
            if (std::this_thread::get_id() == caller) offThread = false;
            order.push_back(i);
            return i * i;
        }));
    worker.WaitIdle();
    EXPECT_EQ(worker.Pending(), 0u);
    EXPECT_TRUE(offThread);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[size_t(i)], i);
        EXPECT_TRUE(IsReady(results[size_t(i)]));
        EXPECT_EQ(results[size_t(i)].get(), i * i);
    }
}

TEST(WorkerTest, DestroyingTheWorkerFinishesWhatWasPosted) {
    std::vector<std::shared_future<int>> results;
    std::shared_future<int> unset;
    EXPECT_FALSE(IsReady(unset));
    {
        Worker worker;
        for (int i = 0; i < 20; ++i)
            results.push_back(worker.Run([i] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return i;
            }));
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(IsReady(results[size_t(i)]));
        EXPECT_EQ(results[size_t(i)].get(), i);
    }
}

TEST(WorkerTest, AReaderOfAFileWaitsForItsLastWriteAndOnlyForThat) {
    Worker worker;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> written{0};
    // Two writes of one path queued behind a held job, then one of another path.
    (void)worker.Run([gate] { gate.wait(); });
    auto first = worker.WriteFile("a.jpg", [&] { return ++written == 1; });
    auto second = worker.WriteFile("a.jpg", [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ++written == 2;
    });
    EXPECT_FALSE(worker.WaitForFile("b.jpg")) << "nothing is being written there";
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release.set_value();
    });
    EXPECT_TRUE(worker.WaitForFile("a.jpg"));
    EXPECT_EQ(written.load(), 2) << "the reader waited for the last write, not the first";
    EXPECT_TRUE(IsReady(first) && first.get());
    EXPECT_TRUE(IsReady(second) && second.get());
    opener.join();
    worker.WaitIdle();
    EXPECT_FALSE(worker.WaitForFile("a.jpg")) << "a finished write is forgotten";
}

}  // namespace
}  // namespace engine
