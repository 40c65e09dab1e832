#pragma once
// Child and placement helpers for scene objects.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class GameobjectExtension {
  public:
    // Destroys every direct child (at the end of the frame). Nothing when there are none.
    static void DestroyAllChild(engine::GameObject* gameObject);
    // Every direct child that carries a PoolElement goes back to the object pool
    // (PoolManager::DespawnObject); the others are destroyed.
    static void DespawnAllChild(engine::GameObject* gameObject);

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
