/*
 * Checks a polling pool: one that asks IsActive to learn which handed-out instances have finished,
 * instead of being told. The tests take instances through the fixture's Get, end their work by
 * clearing busy, and step engine.Frame, because the pool looks for finished instances once per
 * frame, on the first Get. They follow an instance from in use to free and back, and a destroyed
 * one whose node stays behind as a spare.
 */
#include "game/Framework/Pool/PoolPolling.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace game;

namespace {

struct Job : Component {
    bool busy = true;
};

class JobPool : public PoolPolling<Job> {
  public:
    using PoolPolling<Job>::PoolPolling;
    bool IsActive(Job* job) override { return job->busy; }
};

class PoolPollingTest : public ::testing::Test {
  protected:
    PoolPollingTest()
        : pool(Templates::Register("Job", [](Transform* parent) {
              auto* go = GameObject::Create("Job", parent);
              go->AddComponent<Job>();
              return go;
          })) {}
    Job* Get() {
        Job* j = pool.Get();
        // A reused instance still has busy false from its last job. Without this the next frame's
        // check would take it for finished while the test still holds it.
        if (j) j->busy = true;
        return j;
    }
    // Declared before the pool, so the engine exists when the template is registered and outlives
    // the pool.
    Engine engine;
    JobPool pool;
};

}  // namespace

TEST_F(PoolPollingTest, EmptyPoolHandsOutTwoCopiesInOneFrame) {
    Job* a = Get();
    Job* b = Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr) << "copies are made at the scene root";
    EXPECT_EQ(pool.InUseCount(), 2u);
}

TEST_F(PoolPollingTest, FinishedInstancesComeBackNextFrameOldestFirst) {
    Job* a = Get();
    Job* b = Get();
    engine.Frame(1 / 60.f);
    b->busy = false;
    a->busy = false;
    // The check runs once per frame, on its first Get: both are free now, a first.
    EXPECT_EQ(Get(), a);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "a finished instance is parked inactive";
    EXPECT_EQ(Get(), b);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(PoolPollingTest, AnInstanceFreedAfterThisFramesCheckWaitsForTheNextFrame) {
    Job* a = Get();
    engine.Frame(1 / 60.f);
    Job* b = Get();  // this frame's check ran here, with a still busy
    EXPECT_NE(b, a);
    a->busy = false;
    Job* c = Get();
    EXPECT_NE(c, a) << "a was freed after this frame's check";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Get(), a);
}

TEST_F(PoolPollingTest, BusyInstancesKeepTheirOrderAndDestroyedOnesFreeTheirNodes) {
    Job* a = Get();
    Job* b = Get();
    Job* c = Get();
    engine.Frame(1 / 60.f);
    b->busy = false;
    Destroy(c->gameObject());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Get(), b);
    EXPECT_EQ(pool.SpareNodeCount(), 1u) << "the destroyed instance's node is kept for reuse";
    Job* d = Get();  // a new copy takes the spare node
    EXPECT_NE(d, a);
    EXPECT_EQ(pool.SpareNodeCount(), 0u);
    // a, b and d are out; the destroyed c no longer counts.
    EXPECT_EQ(pool.InUseCount(), 3u);
}
