/*
 * Builds game objects and carries their active state down the transform tree, running component
 * hooks as it changes. Creation hands the object to the engine, links it to its parent, then
 * activates it; Attach and SetActive later lead to the same waking code. Hooks may deactivate,
 * re-parent or add things, so state is checked again after they return. While the engine defers
 * activation, objects are noted there instead of woken.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::~GameObject() {
    // Components go first (they may still look at their object), the transform last.
    for (size_t i = components_.size(); i-- > 1;) components_[i].reset();
    // Slot 0 holds the transform, put there at creation: with three components the loop above
    // frees 2, then 1, and this frees 0.
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return CreateWithTransform(name, parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(const std::string& name, Transform* parent,
                                            std::unique_ptr<Transform> transform) {
    auto& eng = Engine::Instance();
    std::unique_ptr<GameObject> go(new GameObject());
    go->set_name(name);
    Transform* t = transform.get();
    t->set_name(name);
    t->gameObject_ = go.get();
    go->transform_ = t;
    go->components_.push_back(std::move(transform));
    go->scene_ = parent ? parent->gameObject()->scene() : eng.activeScene();
    GameObject* raw = eng.Adopt(std::move(go));
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    }
    // Passing the flag's own value changes no state, but for an active object this call wakes the
    // transform or notes the object as deferred.
    raw->PropagateActivation(raw->activeInHierarchy_);
    return raw;
}

const GameObject* GameObject::Parent() const {
    return transform_ && transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

bool GameObject::IsComponentDestroyed(const Component* c) {
    return c->destroyed_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->set_name(name());
    components_.push_back(std::move(c));
    Engine::Instance().componentIndex().Add(raw, order_);
    // On an inactive object the component stays asleep until PropagateActivation(true) reaches it.
    if (!activeInHierarchy_) return;
    if (Engine::Instance().ActivationDeferred()) {
        Engine::Instance().NoteDeferred(this);
        return;
    }
    WakeComponent(raw);
}

// Returns whether the caller may go on to the next component: false means the object is inactive,
// while a destroyed component is passed over with true. Both flags are set before their hooks run,
// so a nested call does not repeat a hook.
bool GameObject::WakeComponent(Component* c) {
    if (!activeInHierarchy_) return false;
    if (c->destroyed_) return true;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!activeInHierarchy_) return false;
    }
    if (c->enabled_ && !c->enableCalled_ && !c->destroyed_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
    return activeInHierarchy_;
}

void GameObject::WakeComponents() {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The remaining components stay unwoken until the next activation, where the flags skip
        // the hooks already run.
        if (!WakeComponent(components_[i].get())) return;
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    const GameObject* p = Parent();
    // Switching on a child of an inactive parent only records activeSelf_; its hooks wait until
    // the parent becomes active.
    bool now = value && (!p || p->activeInHierarchy());
    if (now != activeInHierarchy_) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool active) {
    activeInHierarchy_ = active;
    auto& eng = Engine::Instance();
    if (active && eng.ActivationDeferred()) {
        eng.NoteDeferred(this);
    } else if (active) {
        WakeComponents();
        if (!activeInHierarchy_) return;  // a hook deactivated us; that already propagated
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            eng.routines().StopAll(c);
            if (c->enableCalled_) {
                // Cleared before the hook, so a nested deactivation from OnDisable does not call
                // it twice.
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    if (!transform_) return;
    auto kids = transform_->children_;  // hooks may re-parent
    // Weak handles, because a hook on one child may destroy a sibling that is still to be visited.
    std::vector<Ref<GameObject>> refs;
    refs.reserve(kids.size());
    for (auto* k : kids) refs.emplace_back(k->gameObject());
    for (auto& r : refs) {
        GameObject* k = r.Get();
        if (!k || !k->activeSelf_ || k->Parent() != this) continue;
        // Read afresh for each child, since a hook on the previous one may have switched this
        // object.
        bool childActive = activeInHierarchy_;
        if (k->activeInHierarchy_ != childActive) k->PropagateActivation(childActive);
    }
}

void GameObject::CollectHierarchy(std::vector<const GameObject*>& out, bool includeInactive) const {
    // Returning here leaves out the whole subtree, not just this object.
    if (!includeInactive && !activeInHierarchy_) return;
    out.push_back(this);
    if (!transform_) return;
    for (auto* k : transform_->children_) k->gameObject()->CollectHierarchy(out, includeInactive);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto* k : transform_->children_) k->gameObject()->SetSceneRecursive(s);
}

void Destroy(GameObject* object) {
    if (object && Engine::Exists()) Engine::Instance().ScheduleDestroy(object);
}
void Destroy(Component* component) {
    if (!component || !Engine::Exists()) return;
    if (auto* t = dynamic_cast<Transform*>(component)) {
        assert(false && "Destroy the GameObject, not its Transform");
        (void)t;
        // With assertions compiled out, the request is dropped and the transform stays.
        return;
    }
    Engine::Instance().ScheduleDestroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object && Engine::Exists()) Engine::Instance().DestroyNow(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (!object || !Engine::Exists()) return;
    // Only roots can survive on their own; a child is moved to the root like the engine idiom.
    if (object->transform()->parent()) object->transform()->SetParent(nullptr, true);
    // The whole subtree moves, so no child is left pointing at the old scene.
    object->SetSceneRecursive(Engine::Instance().persistentScene());
}

}  // namespace engine
