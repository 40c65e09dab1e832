#pragma once
// The components of each type that something has looked for, in scene order (objects in the
// order they were made, each object's components in the order they were added), so that
// finding components by type costs what there is of that type instead of a dynamic_cast of
// every component of the scene. Lists follow only creation and destruction: whether an object
// is active, scheduled for destruction or a component retired is read at lookup time, so no
// change of state (activation, parents, Destroy, scene loads) can leave a stale answer. A
// component leaves its lists in its destructor, so no list ever holds a freed component.
// Owned by the Engine; one per engine.
#include <cstdint>
#include <deque>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

class ComponentIndex {
  public:
    struct Entry {
        uint64_t object = 0;             // the object's place in creation order
        uint64_t order = 0;              // the component's place in adding order
        Component* component = nullptr;  // null once the component is gone
        void* cast = nullptr;            // the component as the list's type
    };
    using Cast = void* (*)(Component*);

    explicit ComponentIndex(const std::vector<std::unique_ptr<GameObject>>& objects)
        : objects_(objects) {}
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // The list of a type; the first look for a type walks the scene once to fill it. Lists stay
    // where they are as others are added; a list must not be walked while components go.
    template <class T>
    int SlotOf() {
        return SlotOf(typeid(T), &CastTo<T>);
    }
    template <class T>
    const std::vector<Entry>& Of() {
        return Entries(SlotOf<T>());
    }
    int SlotOf(const std::type_info& type, Cast cast);
    const std::vector<Entry>& Entries(int slot) const { return slots_[slot].entries; }
    // Whether a component the engine holds is of the list's type (a bit test, no cast).
    bool Holds(int slot, const Component* c) const;
    // What a find returns: a live component on an object not being destroyed and, unless
    // inactive ones are asked for, active.
    static bool Findable(const Entry& e, bool includeInactive);

    // The engine's side: a new object's place, a component just added to its object's list
    // (the object already has its place), a component being freed.
    uint64_t NextObjectOrder() { return ++lastObject_; }
    void Add(Component* c, uint64_t objectOrder);
    void Remove(Component* c);

  private:
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    struct Slot {
        const std::type_info* type;
        Cast cast;
        std::vector<Entry> entries;
        size_t dead = 0;  // entries whose component is gone
    };
    // Of one dynamic type: the lists it belongs to, among the first `tested` lists.
    struct Kinds {
        size_t tested = 0;
        std::vector<int> slots;
    };
    static constexpr int kMaskBits = 64;
    void Insert(Slot& s, const Entry& e);
    void Erase(Slot& s, const Component* c);

    const std::vector<std::unique_ptr<GameObject>>& objects_;
    std::deque<Slot> slots_;
    std::unordered_map<const std::type_info*, Kinds> kinds_;
    uint64_t lastObject_ = 0;
    uint64_t lastComponent_ = 0;
};

}  // namespace engine
