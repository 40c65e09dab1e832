#pragma once
// Templates ("prefabs") are factories registered by name. Instantiate builds a fresh copy
// under `parent`; Awake/OnEnable of the whole copy run after it is fully built, so factories
// may wire fields between the new objects freely.
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

using PrefabFactory = std::function<GameObject*(Transform* parent)>;

struct Prefab {
    std::string name;
    PrefabFactory factory;
    explicit operator bool() const { return static_cast<bool>(factory); }
    bool operator==(const Prefab& o) const { return name == o.name; }
};

class Templates {
  public:
    static Prefab Register(const std::string& name, PrefabFactory factory);
    static Prefab Get(const std::string& name);  // empty Prefab when unknown
    static bool Has(const std::string& name);
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

template <class T>
T* InstantiateAs(const Prefab& prefab, Transform* parent = nullptr);

// While alive, activation hooks (Awake/OnEnable) of new objects are held back; they run for
// every object built inside when the outermost scope closes.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine

#include "engine/core/GameObject.h"
template <class T>
T* engine::InstantiateAs(const Prefab& prefab, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}
