/*
 * Keeps a record for each object it hands out, so that a returned one can be reset and reused.
 * SpawnInternal takes a parked record and runs Restore, or gets a new one through Create or Adopt,
 * where Capture notes the starting state; Release puts it back in its template's queue. instances_
 * owns the records, while spawned_ and the queues hold raw pointers to them, so Forget clears
 * those before it frees a record.
 */
#include "game/Framework/Pool/SpawnPool.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Pool/PoolElement.h"

namespace game {
namespace {

// Index 3 with generation 2 gives 3 * 2^32 + 2 = 12884901890, so objects that share an index but
// differ in generation get different keys.
uint64_t Key(const engine::Object* o) {
    const engine::ObjectId id = o->Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Visits a parent before its children, so the root is the first node Capture stores, which Capture
// and Restore count on when they use nodes.front().
void ForEachNode(engine::Transform* root, const std::function<void(engine::Transform*)>& fn) {
    fn(root);
    for (engine::Transform* child : root->children()) ForEachNode(child, fn);
}

}  // namespace

engine::Prefab SpawnPool::Resolve(const engine::Prefab& prefab) {
    if (prefab) return prefab;
    if (!prefab.name.empty() && engine::Templates::Has(prefab.name))
        return engine::Templates::Get(prefab.name);
    return {};
}

engine::Transform* SpawnPool::Spawn(const engine::Prefab& prefab, engine::Transform* parent) {
    return SpawnInternal(prefab, parent, nullptr, 0);
}

engine::Transform* SpawnPool::Spawn(const engine::Prefab& prefab, engine::Vec3 position,
                                    float rotation, engine::Transform* parent) {
    return SpawnInternal(prefab, parent, &position, rotation);
}

engine::Transform* SpawnPool::SpawnBuilt(const engine::Prefab& prefab, engine::GameObject* built,
                                         engine::Vec3 position, float rotation,
                                         engine::Transform* parent) {
    if (!built) return nullptr;
    return SpawnInternal(prefab, parent, &position, rotation, built);
}

engine::Transform* SpawnPool::SpawnInternal(const engine::Prefab& prefab, engine::Transform* parent,
                                            const engine::Vec3* position, float rotation,
                                            engine::GameObject* built) {
    const engine::Prefab resolved = Resolve(prefab);
    if (!resolved) {
        engine::Log::Error("SpawnPool: template \"" + prefab.name + "\" is not registered");
        return nullptr;
    }
    engine::Transform* under = parent ? parent : transform();
    Instance* inst = nullptr;
    auto& parked = byPrefab_[resolved.name].despawned;
    // With a dead and then a live record in the queue, the first is forgotten and the second is
    // used; an empty queue leads to a new copy. A `built` object leaves the queue untouched.
    while (!built && !parked.empty() && !inst) {
        Instance* candidate = parked.front();
        parked.pop_front();
        if (candidate->go) {
            inst = candidate;
        } else {
            Forget(candidate);  // destroyed while parked (its parent went away)
        }
    }
    engine::GameObject* go = nullptr;
    {
        // Placement happens before the instance's OnEnable, as for a fresh copy.
        engine::ConstructionScope scope;
        if (inst) {
            go = inst->go.Get();
            // Restored before the move, and moved without keeping the world position, so the
            // template's local values apply under the new parent. Keeping it would recompute them
            // from where the instance was parked.
            Restore(*inst);
            go->transform()->SetParent(under, /*worldPositionStays=*/false);
        } else {
            inst = built ? Adopt(resolved, built, under) : Create(resolved, under);
            if (!inst) return nullptr;
            go = inst->go.Get();
        }
        if (position) {
            go->transform()->set_position(*position);
            go->transform()->set_rotation(rotation);
        }
        inst->spawnSerial = nextSpawnSerial_++;
        // Entered before activation: an OnEnable that gives the instance back goes through
        // IsSpawned, which would refuse it without this entry.
        spawned_[Key(go)] = inst;
        go->SetActive(true);
    }
    // An OnEnable may already have given the instance back (a zero life time).
    if (!IsSpawned(go->transform())) return go->transform();
    for (auto* e : go->GetComponentsInChildren<PoolElement>(true)) e->OnSpawned();
    return go->transform();
}

SpawnPool::Instance* SpawnPool::Create(const engine::Prefab& prefab, engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    if (!go) {
        engine::Log::Error("SpawnPool: template \"" + prefab.name + "\" built nothing");
        return nullptr;
    }
    return Adopt(prefab, go, parent);
}

SpawnPool::Instance* SpawnPool::Adopt(const engine::Prefab& prefab, engine::GameObject* go,
                                      engine::Transform* parent) {
    if (go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
    if (instances_.size() >= pruneAt_) PruneDead();
    auto inst = std::make_unique<Instance>();
    inst->go = go;
    inst->key = Key(go);
    inst->prefabName = prefab.name;
    // Has to run before SpawnInternal applies the spawn position, or that position would be stored
    // as the template's own and come back on later spawns.
    Capture(*inst);
    Instance* raw = inst.get();
    instances_[Key(go)] = std::move(inst);
    return raw;
}

void SpawnPool::Capture(Instance& inst) {
    ForEachNode(inst.go->transform(), [&inst](engine::Transform* t) {
        NodeState s;
        s.node = t;
        s.localPosition = t->localPosition();
        s.localRotation = t->localRotation();
        s.localScale = t->localScale();
        s.activeSelf = t->gameObject()->activeSelf();
        s.layer = t->gameObject()->layer();
        inst.nodes.push_back(s);
        for (auto& c : t->gameObject()->components())
            if (c.get() != t) inst.enabled.emplace_back(c.get(), c->enabled());
    });
    // A spawned instance is active whatever the template's root says.
    inst.nodes.front().activeSelf = true;
}

void SpawnPool::Restore(const Instance& inst) {
    // Bound by reference because the root is recognised below by its address; a copy would never
    // match it. Children added after Capture have no entry and stay as they are.
    for (const NodeState& s : inst.nodes) {
        // a part its instance destroyed on purpose has nothing to restore
        engine::Transform* t = s.node.Get();
        if (!t) continue;
        t->set_localPosition(s.localPosition);
        t->set_localRotation(s.localRotation);
        t->set_localScale(s.localScale);
        t->gameObject()->set_layer(s.layer);
        // The root stays inactive until the spawn activates it.
        if (&s != &inst.nodes.front()) t->gameObject()->SetActive(s.activeSelf);
    }
    for (const auto& [component, enabled] : inst.enabled)
        // a component its instance destroyed on purpose has nothing to restore
        if (engine::Component* c = component.Get()) c->set_enabled(enabled);
}

bool SpawnPool::IsSpawned(const engine::Transform* instance) const {
    if (!instance || !instance->gameObject()) return false;
    auto it = spawned_.find(Key(instance->gameObject()));
    return it != spawned_.end() && it->second->go.Get() == instance->gameObject();
}

bool SpawnPool::Despawn(engine::Transform* instance) {
    if (!IsSpawned(instance)) return false;
    Release(*spawned_.at(Key(instance->gameObject())));
    return true;
}

void SpawnPool::Release(Instance& inst) {
    engine::GameObject* go = inst.go.Get();
    // Removed before the callbacks, so an OnDespawned that gives the same instance back again is
    // refused by IsSpawned and the record is not queued twice.
    spawned_.erase(inst.key);
    for (auto* e : go->GetComponentsInChildren<PoolElement>(true)) e->OnDespawned();
    // If OnDespawned destroyed the object, its record is now neither spawned nor parked and stays
    // in instances_ until PruneDead drops it.
    if (!inst.go) return;
    // Nothing started in the instance's last life may act on its next one.
    ForEachNode(go->transform(), [](engine::Transform* t) {
        engine::Tweens::Kill(t->gameObject());
        for (auto& c : t->gameObject()->components()) engine::Tweens::Kill(c.get());
    });
    go->transform()->SetParent(transform(), /*worldPositionStays=*/true);
    go->SetActive(false);
    // Queued last, so a spawn made during the release cannot pick this instance. Spawns take from
    // the front: after A and then B return, A goes out first.
    byPrefab_[inst.prefabName].despawned.push_back(&inst);
}

void SpawnPool::DespawnAll() {
    // Works on a copy, since Release erases from spawned_ and an OnDespawned may give back further
    // instances; the IsSpawned test below skips those.
    std::vector<Instance*> out;
    out.reserve(spawned_.size());
    for (auto& [key, inst] : spawned_) out.push_back(inst);
    // The map has no useful order of its own: serials 7, 3, 5 are released as 3, 5, 7.
    std::sort(out.begin(), out.end(),
              [](const Instance* a, const Instance* b) { return a->spawnSerial < b->spawnSerial; });
    for (Instance* inst : out) {
        if (!inst->go) {
            Forget(inst);
        } else if (IsSpawned(inst->go->transform())) {
            Release(*inst);
        }
    }
}

int SpawnPool::CountSpawned(const engine::Prefab& prefab) const {
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [&](const auto& kv) {
        return kv.second->go && kv.second->prefabName == prefab.name;
    }));
}

int SpawnPool::CountDespawned(const engine::Prefab& prefab) const {
    auto it = byPrefab_.find(prefab.name);
    if (it == byPrefab_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.despawned.begin(), it->second.despawned.end(),
                                          [](const Instance* i) { return i->go.IsValid(); }));
}

void SpawnPool::Forget(Instance* inst) {
    if (auto it = spawned_.find(inst->key); it != spawned_.end() && it->second == inst)
        spawned_.erase(it);
    auto& parked = byPrefab_[inst->prefabName].despawned;
    parked.erase(std::remove(parked.begin(), parked.end(), inst), parked.end());
    instances_.erase(inst->key);  // frees `inst`
}

void SpawnPool::PruneDead() {
    // Collected first, because Forget erases from instances_ and would break the loop over it.
    std::vector<Instance*> dead;
    for (auto& [key, inst] : instances_)
        if (!inst->go) dead.push_back(inst.get());
    for (Instance* inst : dead) Forget(inst);
    // The next sweep waits until the records have doubled: 100 left give 200, while 10 left give
    // the floor of 64.
    pruneAt_ = std::max<size_t>(64, instances_.size() * 2);
}

}  // namespace game
