#pragma once
// Child and placement helpers for scene objects.
//
// DespawnAllChild gives pooled children back to the object pool. The pool layer sits above
// these helpers, so it plugs itself in with SetDespawnHandler when it starts: the handler
// returns true when it took the object back (it carries a PoolElement), false to let the
// child be destroyed. Without a handler every child is destroyed.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class GameobjectExtension {
  public:
    using DespawnHandler = std::function<bool(engine::GameObject*)>;

    // Destroys every direct child (at the end of the frame). Nothing when there are none.
    static void DestroyAllChild(engine::GameObject* gameObject);
    // Every direct child goes back to the pool when the handler takes it, otherwise is
    // destroyed.
    static void DespawnAllChild(engine::GameObject* gameObject);
    static void SetDespawnHandler(DespawnHandler handler);

    // Reparents the component's transform under `parent` and restores its previous local
    // position, scale and rotation, so it keeps its local placement. Returns `gameobject`.
    template <class T>
    static T* SetParent(T* gameobject, engine::Transform* parent) {
        if (!gameobject) return gameobject;
        engine::Transform* t = gameobject->transform();
        const engine::Vec3 pos = t->localPosition();
        const engine::Vec3 scale = t->localScale();
        const float rot = t->localRotation();
        t->SetParent(parent);
        t->set_localPosition(pos);
        t->set_localScale(scale);
        t->set_localRotation(rot);
        return gameobject;
    }
    template <class T>
    static T* SetLocalPostion(T* gameobject, engine::Vec3 localPosition) {
        if (gameobject) gameobject->transform()->set_localPosition(localPosition);
        return gameobject;
    }
};

}  // namespace game
