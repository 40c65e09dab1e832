#pragma once
// The game's entry to pooled objects: spawns templates directly or by PoolType (through
// poolAsset), links every instance to the pool that made it (PoolElement::pool) and gives
// instances back.
//
// Two spawn pools: poolDestroy, the scene pool every spawn but SpawnDontDestroy uses (and the
// only one consulted on give-back), and poolDontDestroy, a persistent pool whose instances
// survive scene loads. The scene fills both and poolAsset; a pool that is not set (or whose
// object went with its scene) is created on first use: the scene pool as a root object of the
// active scene, the persistent one as a root object kept across scene loads.
//
// Without poolAsset the manager uses the data manager's PoolAsset, once there is one.
// The manager's own object survives scene loads (Initiate). Main thread only.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/Framework/Pool/PoolType.h"
#include "game/Framework/Pool/SpawnPool.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace engine {
class Transform;
}

namespace game {

class PoolElement;

class PoolManager : public MonoSingleton<PoolManager> {
  public:
    std::shared_ptr<PoolAsset> poolAsset;
    engine::Ref<SpawnPool> poolDestroy;
    engine::Ref<SpawnPool> poolDontDestroy;

    void Initiate() override;

    // By kind: the template from poolAsset ("Missing Prefab of <type>!!!" and nullptr when the
    // catalogue has no row). Rotations are world degrees about z.
    engine::Transform* SpawnObject(PoolType poolType);
    engine::Transform* SpawnObject(PoolType poolType, engine::Vec3 position, float rotation,
                                   engine::Transform* parent);
    // As above, answering the instance's PoolElement (nullptr when it has none).
    PoolElement* SpawnPoolElement(PoolType poolType);
    PoolElement* SpawnPoolElement(PoolType poolType, engine::Vec3 position, float rotation,
                                  engine::Transform* parent);

    // By template, from the scene pool. An empty (or unregistered) template logs
    // "[error]Cant spawn, Missing prefab" and yields nullptr without touching the pool.
    engine::Transform* SpawnObject(const engine::Prefab& prefab);
    engine::Transform* SpawnObject(const engine::Prefab& prefab, engine::Vec3 position,
                                   float rotation);
    engine::Transform* SpawnObject(const engine::Prefab& prefab, engine::Vec3 position,
                                   float rotation, engine::Transform* parent);
    // A copy of `prefab` built elsewhere, not yet active, handed out by the scene pool as a
    // spawn of the template would hand out a new one (SpawnPool::SpawnBuilt).
    engine::Transform* SpawnBuilt(const engine::Prefab& prefab, engine::GameObject* built,
                                  engine::Vec3 position, float rotation, engine::Transform* parent);
    // From the persistent pool.
    engine::Transform* SpawnDontDestroy(const engine::Prefab& prefab);

    // Sets the PoolElement's pool, if `clone` has one; answers `clone`.
    engine::Transform* AssignPool(engine::Transform* clone, SpawnPool* pool);

    // An instance of the scene pool goes back to it (deactivated, parked under the pool's
    // transform with its world placement kept); any other live object is only deactivated
    // where it is (persistent-pool instances included); a destroyed one is ignored.
    void DespawnObject(engine::Ref<engine::Transform> clone);
    // Every handed-out instance of the scene pool goes back.
    void DeSpawnAll();

    SpawnPool* SceneSpawnPool();
    SpawnPool* PersistentSpawnPool();

  private:
    engine::Transform* SpawnFrom(bool persistent, const engine::Prefab& prefab,
                                 const engine::Vec3* position, float rotation,
                                 engine::Transform* parent);
    engine::Prefab Lookup(PoolType poolType);
};

}  // namespace game
