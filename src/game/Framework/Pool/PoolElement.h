#pragma once
// Base component of every pooled object. It knows the pool that handed it out (set by
// PoolManager after each spawn) and gives itself back through the pool manager; an object
// that no pool handed out (placed in a scene, or built directly) is destroyed instead.
// The spawn pool calls OnSpawned after each spawn and OnDespawned when it takes the instance
// back; derived classes reset their own fields there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class SpawnPool;

class PoolElement : public engine::Component {
  public:
    // The pool that handed this instance out; empty for objects the pool did not make.
    engine::Ref<SpawnPool> pool;

    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    // World position, world rotation (degrees about z), local scale, world Euler angles.
    virtual void SetPosition(engine::Vec3 position);
    virtual void SetRotation(float rotation);
    virtual void SetScale(engine::Vec3 scale);
    virtual void SetEulerAngles(engine::Vec3 euler);

    void AssignSelf(SpawnPool* p);
    // Back to the pool now (destroyed when there is no pool). Failures are logged
    // ("[Exception]...") and never reach the caller.
    void DespawnSelf();
    // Back after `delay` seconds of real time (the game's time scale does not slow it); at
    // once when `delay` <= 0. The pending call dies with this life of the instance: giving it
    // back earlier, or destroying it, cancels it.
    void DespawnSelf(float delay);
};

}  // namespace game
