// The engine's background worker: jobs run in the order posted, off the calling thread, and
// every future handed out becomes ready, also when the worker goes away with jobs queued.
#include "engine/routine/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace engine
