#pragma once
// A pool of scene objects by template: per template it keeps the instances it handed out and
// the ones given back, and reuses a given-back instance on the next spawn.
//
// Every spawn hands out an instance as a fresh copy would be: a reused instance gets back the
// local placement, scale, active flags and layers of every object the template built, and the
// enabled flag of every component, before it is activated (OnEnable runs again) and its
// PoolElements get OnSpawned. Giving back (Despawn) calls OnDespawned, kills every tween
// aimed at the instance's objects and components (a delayed give-back included), moves the
// instance under this pool's transform keeping its world placement, and deactivates it.
// Fields that a component changes itself are that component's to reset in OnSpawned.
//
// Instances belong to the pool's scene: destroying the pool's object destroys the instances
// parked under it; an instance destroyed elsewhere is simply forgotten. Main thread only.
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}

namespace game {

class SpawnPool : public engine::Component {
  public:
    // An active instance of `prefab` under `parent` (this pool's transform when null), at the
    // template's own local placement. nullptr (logged) when the template is empty or its
    // factory builds nothing.
    engine::Transform* Spawn(const engine::Prefab& prefab, engine::Transform* parent = nullptr);
    // Same, then placed at a world position and world rotation (degrees about z).
    engine::Transform* Spawn(const engine::Prefab& prefab, engine::Vec3 position, float rotation,
                             engine::Transform* parent = nullptr);

    // Hands out `built`, a fresh copy of `prefab` made elsewhere (a build spread over frames)
    // and not yet activated, as Spawn would hand out a new instance: under `parent` (this
    // pool's transform when null), placed at the world position and rotation, then activated.
    engine::Transform* SpawnBuilt(const engine::Prefab& prefab, engine::GameObject* built,
                                  engine::Vec3 position, float rotation,
                                  engine::Transform* parent = nullptr);

    // Whether `instance` is one of this pool's instances and currently handed out.
    bool IsSpawned(const engine::Transform* instance) const;
    // Takes a handed-out instance back; false (nothing done) when it is not one.
    bool Despawn(engine::Transform* instance);
    // Takes back every handed-out instance, in the order they were handed out (so the next
    // spawns reuse the oldest first).
    void DespawnAll();

    int CountSpawned(const engine::Prefab& prefab) const;
    int CountDespawned(const engine::Prefab& prefab) const;

    // `prefab` with its factory looked up by name when it was taken before registration;
    // an empty Prefab when no factory is known.
    static engine::Prefab Resolve(const engine::Prefab& prefab);

  private:
    struct NodeState {
        engine::Ref<engine::Transform> node;
        engine::Vec3 localPosition, localScale;
        float localRotation = 0;
        bool activeSelf = true;
        int layer = 0;
    };
    struct Instance {
        engine::Ref<engine::GameObject> go;
        uint64_t key = 0;          // id of the root object, kept for when it is gone
        uint64_t spawnSerial = 0;  // order of the last spawn
        std::string prefabName;
        std::vector<NodeState> nodes;  // root first
        std::vector<std::pair<engine::Ref<engine::Component>, bool>> enabled;
    };
    struct PrefabPool {
        std::deque<Instance*> despawned;  // oldest first
    };

    engine::Transform* SpawnInternal(const engine::Prefab& prefab, engine::Transform* parent,
                                     const engine::Vec3* position, float rotation,
                                     engine::GameObject* built = nullptr);
    Instance* Create(const engine::Prefab& prefab, engine::Transform* parent);
    Instance* Adopt(const engine::Prefab& prefab, engine::GameObject* go,
                    engine::Transform* parent);
    static void Capture(Instance& inst);
    static void Restore(const Instance& inst);
    void Release(Instance& inst);
    void Forget(Instance* inst);
    void PruneDead();

    // Every instance this pool made and that still lives, by the id of its root object.
    std::unordered_map<uint64_t, std::unique_ptr<Instance>> instances_;
    std::unordered_map<uint64_t, Instance*> spawned_;
    std::map<std::string, PrefabPool> byPrefab_;
    size_t pruneAt_ = 64;
    uint64_t nextSpawnSerial_ = 1;
};

}  // namespace game
