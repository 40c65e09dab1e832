#pragma once
// GameObject: a named node of the scene with a Transform and components. Created through
// GameObject::Create (it registers with the running Engine, which owns it); destroyed through
// engine::Destroy, which takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
  public:
    ~GameObject() override;

    // New object under `parent` (or at the root of the active scene). Its Transform is a
    // plain Transform; use CreateWith<RectTransform> for interface objects.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    template <class TTransform>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateWithTransform(name, parent, std::make_unique<TTransform>());
    }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<const GameObject*> nodes;
        CollectHierarchy(nodes, includeInactive);
        for (auto* n : nodes)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<const GameObject*> nodes;
        CollectHierarchy(nodes, includeInactive);
        std::vector<T*> out;
        for (auto* n : nodes)
            for (auto* t : n->GetComponents<T>()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsDestroyScheduled() const { return destroyScheduled_; }
    const GameObject* Parent() const;

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject() = default;
    static GameObject* CreateWithTransform(const std::string& name, Transform* parent,
                                           std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> c);
    void CollectHierarchy(std::vector<const GameObject*>& out, bool includeInactive) const;
    static bool IsComponentDestroyed(const Component* c);
    // Runs Awake/OnEnable or OnDisable where the object's effective activity changed.
    void PropagateActivation(bool active);
    // The one place a component of an active object is woken: Awake once, then OnEnable when
    // the component is enabled and not yet enabled. Flags are set before each hook runs, so a
    // hook that re-enters (activates, re-parents, adds components) cannot run it twice.
    // Returns false when a hook left this object inactive: the caller stops walking the object's
    // components, because the hook's own change of activity has already run (or skipped) the hooks
    // of the rest.
    bool WakeComponent(Component* c);
    // Wakes every component in order (a hook may add more: they are woken too).
    void WakeComponents();
    void SetSceneRecursive(Scene* s);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyScheduled_ = false;
    uint64_t order_ = 0;  // its place in the order objects were made
};

// Destroys at the end of the current frame (children with it). A null or already destroyed
// object is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// At once; only for code that tears down scenes or tests. Not inside hooks of the object.
void DestroyImmediate(GameObject* object);
// Keeps the root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
ComponentIndex& Components();
}

// Finds the first live component of type T on an active object (or on any object).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& e : detail::Components().Of<T>())
        if (ComponentIndex::Findable(e, includeInactive)) return static_cast<T*>(e.cast);
    return nullptr;
}
// Every one, in the order objects were made and, on one object, components added.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& e : detail::Components().Of<T>())
        if (ComponentIndex::Findable(e, includeInactive)) out.push_back(static_cast<T*>(e.cast));
    return out;
}

}  // namespace engine

// Component and GameObject are used together; either header brings both.
#include "engine/core/Component.h"
