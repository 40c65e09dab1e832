#pragma once
// A light pool that needs no give-back: it polls its handed-out instances instead. Get()
// hands out the oldest free instance (or a new copy of the template, at the scene root); on
// the first Get() of each frame every handed-out instance for which IsActive() is false is
// deactivated and queued as free again, in hand-out order. An instance that stops being in
// use after that check is therefore not handed out again before the next frame.
//
// The queues are linked lists whose nodes move between them (free queue, in-use list, spare
// nodes of instances that were destroyed), so once the pool has grown to its working size a
// Get() allocates nothing. Instances are never destroyed by the pool; one destroyed by
// someone else (with its scene, say) is dropped. Lives as long as its owner; main thread only.
#include <cstdint>
#include <list>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace game {

template <class T>
class PoolPolling {
  public:
    // `prefab`: the template whose root carries the T to hand out.
    explicit PoolPolling(engine::Prefab source) : prefab(std::move(source)) {}
    virtual ~PoolPolling() = default;
    PoolPolling(const PoolPolling&) = delete;
    PoolPolling& operator=(const PoolPolling&) = delete;

    // An active instance, marked in use. nullptr (logged) when the template cannot be built
    // or has no T.
    T* Get() {
        const auto frame = static_cast<int32_t>(engine::Time::frameCount());
        if (lastCheckFrame != frame) {
            lastCheckFrame = frame;
            CheckInUse();
        }
        while (!pool.empty()) {
            // pooled objects may have gone with their scene
            T* t = pool.front().Get();
            if (t) {
                inuse.splice(inuse.end(), pool, pool.begin());
                t->gameObject()->SetActive(true);
                return t;
            }
            nodePool.splice(nodePool.end(), pool, pool.begin());
        }
        T* t = Create();
        if (!t) return nullptr;
        if (!nodePool.empty()) {
            inuse.splice(inuse.end(), nodePool, nodePool.begin());
            inuse.back() = t;
        } else {
            inuse.emplace_back(t);
        }
        t->gameObject()->SetActive(true);
        return t;
    }

    // Moves every handed-out instance that is no longer in use to the end of the free queue
    // (deactivated); the others keep their place and order.
    void CheckInUse() {
        for (auto it = inuse.begin(); it != inuse.end();) {
            auto next = std::next(it);
            T* t = it->Get();
            if (!t) {
                nodePool.splice(nodePool.end(), inuse, it);
            } else if (!IsActive(t)) {
                t->gameObject()->SetActive(false);
                pool.splice(pool.end(), inuse, it);
            }
            it = next;
        }
    }

    virtual bool IsActive(T* component) = 0;

    size_t FreeCount() const { return pool.size(); }
    size_t InUseCount() const { return inuse.size(); }
    size_t SpareNodeCount() const { return nodePool.size(); }

  protected:
    const engine::Prefab prefab;
    std::list<engine::Ref<T>> pool;      // free instances, oldest first
    std::list<engine::Ref<T>> inuse;     // handed out, in hand-out order
    std::list<engine::Ref<T>> nodePool;  // spare nodes
    int32_t lastCheckFrame = -1;

  private:
    T* Create() {
        engine::GameObject* go = engine::Instantiate(prefab, nullptr);
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) {
            engine::Log::Error("PoolPolling: template \"" + prefab.name + "\" has no " +
                               engine::TypeName<T>());
            engine::Destroy(go);
        }
        return t;
    }
};

}  // namespace game
