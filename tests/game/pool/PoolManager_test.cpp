/*
 * Drives PoolManager through the life of pooled objects: spawn, change, give back, reuse. Spawns
 * by type look up the catalogue first, spawns by prefab go straight to a pool, and
 * SpawnDontDestroy uses a second pool with its own rules. An instance given back is parked
 * inactive under its pool and handed out again in its template's state. Instances can also give
 * themselves back, at once or after a delay, so several tests step the engine by fixed frames to
 * see when that happens.
 */
#include "game/Framework/Pool/PoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Pool/AutoDespawn.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/SpawnPool.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 1.f / 60.f;

// A pooled mark that counts its pool hooks and has a field it changes during its life.
struct Mark : PoolElement {
    // The pool does not reset these on reuse, so they add up over all lives of an instance: 2
    // after a second spawn means the same object was spawned twice.
    int spawned = 0, despawned = 0, enables = 0;
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
    void OnEnable() override { ++enables; }
};
// Has no behaviour; it gives the reuse test a component other than the PoolElement whose enabled
// state must be restored.
struct Flag : Component {};

// Builds a fresh engine, three templates and a manager for each test. The manager's two pools are
// not set up here; they come into being through spawning.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mark = Templates::Register("Mark", [](Transform* parent) {
            auto* go = GameObject::Create("Mark", parent);
            go->AddComponent<Mark>();
            go->AddComponent<Flag>();
            auto* child = GameObject::Create("Dot", go->transform());
            // An offset other than zero, so a child put back to its template position can be told
            // from one reset to the origin.
            child->transform()->set_localPosition({0.5f, 0, 0});
            return go;
        });
        fx = Templates::Register("Fx", [](Transform* parent) {
            auto* go = GameObject::Create("Fx", parent);
            go->AddComponent<AutoDespawn>();
            return go;
        });
        plain = Templates::Register(
            "Plain", [](Transform* parent) { return GameObject::Create("Plain", parent); });
        manager = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        manager->poolAsset = std::make_shared<PoolAsset>();
        // StartPoint is listed twice on purpose: mark comes first, and plain, which has no
        // PoolElement, must never be picked.
        manager->poolAsset->poolDataList = {{PoolType::StartPoint, mark},
                                            {PoolType::FxEndPoint, fx},
                                            {PoolType::StartPoint, plain}};
    }
    // Returns null when the spawn fails, so callers that go on to use the result assert on it
    // first.
    Mark* SpawnMark() {
        Transform* t = manager->SpawnObject(mark);
        return t ? t->GetComponent<Mark>() : nullptr;
    }

    // Constructed with the fixture and so before SetUp, which creates objects and registers
    // templates.
    Engine engine;
    Prefab mark, fx, plain;
    PoolManager* manager = nullptr;
};

}  // namespace

TEST_F(PoolTest, MissingCatalogueRowIsLoggedAndSpawnsNothing) {
    LogCapture log;
    EXPECT_EQ(manager->SpawnObject(PoolType::Point), nullptr);
    EXPECT_EQ(manager->SpawnPoolElement(PoolType::Point, {1, 1, 0}, 0, nullptr), nullptr);
    EXPECT_EQ(log.Count("Missing Prefab of Point!!!"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing Prefab of Point!!!"));

    // Having no catalogue at all must end in the same logged error as a missing row, not in a null
    // access.
    manager->poolAsset.reset();
    EXPECT_EQ(manager->SpawnObject(PoolType::TextEffect), nullptr);
    EXPECT_TRUE(log.Contains("Missing Prefab of TextEffect!!!"));
}

TEST_F(PoolTest, FirstCatalogueRowOfATypeWins) {
    PoolElement* e = manager->SpawnPoolElement(PoolType::StartPoint);
    ASSERT_NE(e, nullptr);
    // Only the mark template carries a Mark, so the cast succeeding proves that the first of the
    // two StartPoint rows was used.
    EXPECT_NE(dynamic_cast<Mark*>(e), nullptr);
    EXPECT_EQ(e->pool.Get(), manager->poolDestroy.Get()) << "AssignPool links the instance";
}

TEST_F(PoolTest, EmptyTemplateIsLoggedWithoutTouchingThePool) {
    LogCapture log;
    EXPECT_EQ(manager->SpawnObject(Prefab{}), nullptr);
    EXPECT_EQ(manager->SpawnObject(Prefab{"NeverRegistered", {}}, {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(manager->SpawnDontDestroy(Prefab{}), nullptr);
    EXPECT_EQ(log.Count("[error]Cant spawn, Missing prefab"), 3);
    // The prefab check has to come before the pool is created; otherwise a failed spawn would
    // leave an empty pool behind.
    EXPECT_FALSE(manager->poolDestroy.IsValid());
    EXPECT_FALSE(manager->poolDontDestroy.IsValid());
}

TEST_F(PoolTest, ATemplateTakenBeforeRegistrationIsFoundByName) {
    // Holds a name but no template, so the spawn has to look the name up at that moment, after the
    // registration below.
    Prefab early{"Late", {}};
    Templates::Register("Late", [](Transform* p) { return GameObject::Create("Late", p); });
    Transform* t = manager->SpawnObject(early);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name(), "Late");
}

TEST_F(PoolTest, AGivenBackInstanceIsReusedFullyReinitialised) {
    auto* holder = GameObject::Create("Holder");
    // Moves the parent away from the origin to show that the spawn position is in world space: x =
    // 1 under a holder at x = 10 means a local x of -9.
    holder->transform()->set_position({10, 0, 0});
    Transform* t = manager->SpawnObject(mark, {1, 2, 0}, 30.f, holder->transform());
    ASSERT_NE(t, nullptr);
    Mark* m = t->GetComponent<Mark>();
    EXPECT_EQ(t->parent(), holder->transform());
    EXPECT_NEAR(t->position().x, 1, 1e-5);
    EXPECT_NEAR(t->rotation(), 30, 1e-4);
    EXPECT_EQ(m->spawned, 1);
    EXPECT_EQ(m->enables, 1);

    // Its life changes it in every way a user could.
    Transform* dot = t->Find("Dot");
    ASSERT_NE(dot, nullptr);
    t->set_localScale({3, 3, 1});
    dot->set_localPosition({9, 9, 0});
    dot->gameObject()->SetActive(false);
    t->gameObject()->set_layer(5);
    t->GetComponent<Flag>()->set_enabled(false);
    Tweens::DOScale(t, 7.f, 2.f);
    // Two frames start the two-second tween but leave it far from done, so it is still running
    // when the object is given back.
    engine.Run(2, kDt);

    manager->DespawnObject(t);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(m->despawned, 1);
    EXPECT_EQ(t->parent(), manager->poolDestroy->transform());
    EXPECT_NEAR(t->position().x, 1, 1e-5) << "the world position is kept when parked";

    Transform* again = manager->SpawnObject(mark, {-4, 0, 0}, 0.f);
    EXPECT_EQ(again, t) << "the parked instance is reused";
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
    EXPECT_EQ(m->spawned, 2);
    EXPECT_EQ(m->enables, 2);
    EXPECT_NEAR(t->position().x, -4, 1e-5);
    EXPECT_EQ(t->localScale(), Vec3::One());
    EXPECT_EQ(dot->localPosition(), Vec3(0.5f, 0, 0));
    EXPECT_TRUE(dot->gameObject()->activeSelf());
    EXPECT_EQ(t->gameObject()->layer(), 0);
    EXPECT_TRUE(t->GetComponent<Flag>()->enabled());
    // Runs longer than the tween's two seconds, so a tween that had survived the give-back would
    // have changed the scale by now.
    engine.RunFor(2.5f, kDt);
    EXPECT_EQ(t->localScale(), Vec3::One()) << "a tween of the last life must not continue";

    // A second spawn while the first is out builds a new copy.
    Transform* second = manager->SpawnObject(mark);
    EXPECT_NE(second, t);
    // Both t and the new copy are out, and nothing is parked.
    EXPECT_EQ(manager->poolDestroy->CountSpawned(mark), 2);
}

// One delay passed to DespawnSelf, and whether the object must already be inactive when the call
// returns.
struct DelayCase {
    float delay;
    bool immediate;
};
class DespawnSelfNowTest : public PoolTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DespawnSelfNowTest, ZeroOrNegativeDelayGivesBackInTheSameCall) {
    Mark* m = SpawnMark();
    ASSERT_NE(m, nullptr);
    m->DespawnSelf(GetParam().delay);
    // The engine is not stepped in between, so a timer has no chance to run: 0 and -1 must act
    // inside the call, while 0.01 must still be pending.
    EXPECT_EQ(!m->gameObject()->activeSelf(), GetParam().immediate);
}
INSTANTIATE_TEST_SUITE_P(Delays, DespawnSelfNowTest,
                         ::testing::Values(DelayCase{0.f, true}, DelayCase{-1.f, true},
                                           DelayCase{0.01f, false}));

TEST_F(PoolTest, DelayedGiveBackRunsOnRealTimeWhileTheGameIsPaused) {
    Mark* m = SpawnMark();
    ASSERT_NE(m, nullptr);
    // With the time scale at 0 a timer on game time would never fire. The checks at 0.45 s and
    // 0.55 s bracket the 0.5 s delay.
    Time::set_timeScale(0);
    m->DespawnSelf(0.5f);
    engine.RunFor(0.45f, kDt);
    EXPECT_TRUE(m->gameObject()->activeSelf());
    engine.RunFor(0.1f, kDt);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->despawned, 1);
    EXPECT_EQ(manager->poolDestroy->CountDespawned(mark), 1);
}

TEST_F(PoolTest, AnEarlierGiveBackCancelsTheDelayedOne) {
    Mark* m = SpawnMark();
    m->DespawnSelf(0.5f);
    engine.RunFor(0.1f, kDt);
    m->DespawnSelf();
    // The parked instance must come back as the same object, or the leftover timer would have
    // nothing to hit and the test would prove nothing. The timer had about 0.4 s left, and the run
    // below lasts 1 s.
    ASSERT_EQ(SpawnMark(), m);
    engine.RunFor(1.f, kDt);
    EXPECT_TRUE(m->gameObject()->activeSelf()) << "the first life's timer hit the second life";
}

TEST_F(PoolTest, AutoDespawnGivesItselfBackAfterEachSpawn) {
    // The second round shows that the countdown starts anew on each spawn; one armed only at
    // creation would leave the reused instance active. Each round looks at 0.15 s and 0.25 s, on
    // either side of the 0.2 s life.
    for (int life = 0; life < 2; ++life) {
        PoolElement* e = manager->SpawnPoolElement(PoolType::FxEndPoint);
        ASSERT_NE(e, nullptr);
        // The static cast holds because the FxEndPoint row points to the fx template, whose
        // element is an AutoDespawn.
        EXPECT_FLOAT_EQ(static_cast<AutoDespawn*>(e)->timeLife, 0.2f);
        engine.RunFor(0.15f, kDt);
        EXPECT_TRUE(e->gameObject()->activeSelf()) << "life " << life;
        engine.RunFor(0.1f, kDt);
        EXPECT_FALSE(e->gameObject()->activeSelf()) << "life " << life;
    }
    EXPECT_EQ(manager->poolDestroy->CountDespawned(fx), 1) << "one instance served both lives";
}

TEST_F(PoolTest, PersistentInstanceGivenBackIsOnlyDeactivated) {
    auto* shelf = GameObject::Create("Shelf");
    Transform* t = manager->SpawnDontDestroy(mark);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<Mark>()->pool.Get(), manager->poolDontDestroy.Get());
    // Moved out of the pool first, so staying under the shelf shows that giving it back does not
    // change the parent either.
    t->SetParent(shelf->transform());
    manager->DespawnObject(t);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->parent(), shelf->transform());
    EXPECT_EQ(t->GetComponent<Mark>()->despawned, 0) << "no pool took it back";
    Transform* next = manager->SpawnDontDestroy(mark);
    EXPECT_NE(next, t) << "it is not reused";
}

TEST_F(PoolTest, ObjectsThePoolDoesNotKnow) {
    // Placed in the scene: no pool, so giving itself back destroys it.
    auto* placed = GameObject::Create("Placed");
    auto* element = placed->AddComponent<Mark>();
    // A Ref can be asked whether its object still exists, which the raw pointers cannot once the
    // object has been destroyed.
    Ref<GameObject> placedRef(placed);
    element->DespawnSelf();
    engine.Frame(kDt);
    EXPECT_FALSE(placedRef.IsValid());

    // Any other object is deactivated where it is; a destroyed one is ignored.
    auto* parent = GameObject::Create("Parent");
    auto* loose = GameObject::Create("Loose", parent->transform());
    manager->DespawnObject(loose->transform());
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_EQ(loose->transform()->parent(), parent->transform());
    Ref<Transform> gone(GameObject::Create("Gone")->transform());
    Destroy(gone->gameObject());
    engine.Frame(kDt);
    manager->DespawnObject(gone);  // must not crash

    // AssignPool leaves an object without a PoolElement as it is.
    EXPECT_EQ(manager->AssignPool(loose->transform(), nullptr), loose->transform());
}

TEST_F(PoolTest, DeSpawnAllTakesBackEverySceneInstanceOnly) {
    std::vector<Transform*> out;
    for (int i = 0; i < 3; ++i) out.push_back(manager->SpawnObject(mark));
    // Comes from the same template as the three others but belongs to the other pool, so
    // DeSpawnAll must pass it by.
    Transform* persistent = manager->SpawnDontDestroy(mark);
    manager->DeSpawnAll();
    for (auto* t : out) EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_TRUE(persistent->gameObject()->activeSelf());
    EXPECT_EQ(manager->poolDestroy->CountSpawned(mark), 0);
    // All three are parked, so taking out[0] fixes the order in which parked instances are handed
    // out.
    EXPECT_EQ(manager->poolDestroy->CountDespawned(mark), 3);
    // Reuse is oldest first.
    EXPECT_EQ(manager->SpawnObject(mark), out[0]);
}

TEST_F(PoolTest, AnInstanceDestroyedElsewhereIsForgotten) {
    auto* holder = GameObject::Create("Holder");
    Transform* t = manager->SpawnObject(mark, {0, 0, 0}, 0, holder->transform());
    manager->DespawnObject(t);
    // Spawned a second time so that the object destroyed below is a reused one, out under the
    // holder rather than parked under the pool.
    Transform* u = manager->SpawnObject(mark, {0, 0, 0}, 0, holder->transform());
    ASSERT_EQ(u, t);
    Destroy(holder);  // takes the handed-out instance with it
    engine.Frame(kDt);
    // Must cope with the destroyed instance that the pool had handed out and never got back.
    manager->DeSpawnAll();
    Transform* fresh = manager->SpawnObject(mark);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    // The count covers just the fresh copy; 2 would mean that the destroyed instance was still on
    // the books.
    EXPECT_EQ(manager->poolDestroy->CountSpawned(mark), 1);
}
