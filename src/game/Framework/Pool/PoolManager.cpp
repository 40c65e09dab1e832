/*
 * Turns a request by kind or by template into an instance from one of two spawn pools, and takes
 * instances back. Requests by kind pass through Lookup and then join the template overloads, which
 * meet in SpawnFrom: it resolves the template, picks the pool, spawns and has AssignPool link the
 * result. SpawnBuilt skips that path and hands its object straight to the scene pool. Giving back
 * looks only at the scene pool, so an instance from the other one is merely switched off.
 */
#include "game/Framework/Pool/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Pool/PoolElement.h"

namespace game {

void PoolManager::Initiate() {
    MonoSingleton<PoolManager>::Initiate();
    engine::Transform* root = transform()->root();
    engine::DontDestroyOnLoad(root->gameObject());
}

SpawnPool* PoolManager::SceneSpawnPool() {
    if (!poolDestroy) {
        auto* go = engine::GameObject::Create("PoolDestroy");
        poolDestroy = go->AddComponent<SpawnPool>();
    }
    return poolDestroy.Get();
}

SpawnPool* PoolManager::PersistentSpawnPool() {
    if (!poolDontDestroy) {
        auto* go = engine::GameObject::Create("PoolDontDestroy");
        engine::DontDestroyOnLoad(go);
        poolDontDestroy = go->AddComponent<SpawnPool>();
    }
    return poolDontDestroy.Get();
}

// A catalogue found through the data manager is kept in poolAsset, so later calls need not ask
// again. Without one the result has neither factory nor name, which makes the callers stop.
engine::Prefab PoolManager::Lookup(PoolType poolType) {
    // A manager made before the home scene finds the catalogue once the data manager has it.
    if (!poolAsset && DataManager::HasInstance())
        poolAsset = DataManager::Instance()->GetAsset<PoolAsset>();
    if (!poolAsset) {
        // No catalogue reads like a catalogue without the row.
        engine::Log::Error("Missing Prefab of " + ToString(poolType) + "!!!");
        return {};
    }
    return poolAsset->GetPoolElement(poolType);
}

// A null `position` means the template's own placement, and `rotation` is then ignored.
engine::Transform* PoolManager::SpawnFrom(bool persistent, const engine::Prefab& prefab,
                                          const engine::Vec3* position, float rotation,
                                          engine::Transform* parent) {
    const engine::Prefab resolved = SpawnPool::Resolve(prefab);
    if (!resolved) {
        engine::Log::Error("[error]Cant spawn, Missing prefab");
        return nullptr;
    }
    // Looked up only now: a failed spawn must not create a pool either.
    SpawnPool* pool = persistent ? PersistentSpawnPool() : SceneSpawnPool();
    engine::Transform* instance = position ? pool->Spawn(resolved, *position, rotation, parent)
                                           : pool->Spawn(resolved, parent);
    if (!instance) return nullptr;
    // The link is written after Spawn returns, so on a first spawn OnEnable and OnSpawned run
    // before it.
    return AssignPool(instance, pool);
}

engine::Transform* PoolManager::SpawnObject(PoolType poolType) {
    engine::Prefab prefab = Lookup(poolType);
    // Only a template with neither factory nor name ends here. One that has just a name goes on,
    // because SpawnFrom may still find it in the registry.
    if (!prefab && prefab.name.empty()) return nullptr;
    return SpawnObject(prefab);
}

engine::Transform* PoolManager::SpawnObject(PoolType poolType, engine::Vec3 position,
                                            float rotation, engine::Transform* parent) {
    engine::Prefab prefab = Lookup(poolType);
    if (!prefab && prefab.name.empty()) return nullptr;
    return SpawnObject(prefab, position, rotation, parent);
}

PoolElement* PoolManager::SpawnPoolElement(PoolType poolType) {
    engine::Transform* t = SpawnObject(poolType);
    // The result is nullptr both when nothing was spawned and when the spawned object has no
    // PoolElement; in the second case the object still counts as handed out.
    return t ? t->GetComponent<PoolElement>() : nullptr;
}

PoolElement* PoolManager::SpawnPoolElement(PoolType poolType, engine::Vec3 position, float rotation,
                                           engine::Transform* parent) {
    engine::Transform* t = SpawnObject(poolType, position, rotation, parent);
    return t ? t->GetComponent<PoolElement>() : nullptr;
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab& prefab) {
    return SpawnFrom(false, prefab, nullptr, 0, nullptr);
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab& prefab, engine::Vec3 position,
                                            float rotation) {
    return SpawnFrom(false, prefab, &position, rotation, nullptr);
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab& prefab, engine::Vec3 position,
                                            float rotation, engine::Transform* parent) {
    return SpawnFrom(false, prefab, &position, rotation, parent);
}

engine::Transform* PoolManager::SpawnBuilt(const engine::Prefab& prefab, engine::GameObject* built,
                                           engine::Vec3 position, float rotation,
                                           engine::Transform* parent) {
    if (!built) return nullptr;
    SpawnPool* pool = SceneSpawnPool();
    // The pool answers nullptr when the template does not resolve, and AssignPool passes that
    // through; `built` is then left as it was.
    return AssignPool(pool->SpawnBuilt(prefab, built, position, rotation, parent), pool);
}

engine::Transform* PoolManager::SpawnDontDestroy(const engine::Prefab& prefab) {
    return SpawnFrom(true, prefab, nullptr, 0, nullptr);
}

engine::Transform* PoolManager::AssignPool(engine::Transform* clone, SpawnPool* pool) {
    if (clone)
        if (auto* element = clone->GetComponent<PoolElement>()) element->pool = pool;
    return clone;
}

void PoolManager::DespawnObject(engine::Ref<engine::Transform> clone) {
    // the caller's copy may already be gone with its scene
    engine::Transform* t = clone.Get();
    if (!t) return;
    // the scene's pool exists only once something was spawned into it
    SpawnPool* scenePool = poolDestroy.Get();
    if (scenePool && scenePool->IsSpawned(t)) {
        scenePool->Despawn(t);
        t->SetParent(scenePool->transform(), /*worldPositionStays=*/true);
        return;
    }
    // Reached as well when an instance of the scene pool is given back twice: once parked it is no
    // longer spawned, so it is just deactivated again.
    t->gameObject()->SetActive(false);
}

void PoolManager::DeSpawnAll() {
    // the scene's pool exists only once something was spawned into it
    if (SpawnPool* scenePool = poolDestroy.Get()) scenePool->DespawnAll();
}

}  // namespace game
