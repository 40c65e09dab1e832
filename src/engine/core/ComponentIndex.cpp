#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
bool Before(const ComponentIndex::Entry& a, const ComponentIndex::Entry& b) {
    return std::tie(a.object, a.order) < std::tie(b.object, b.order);
}
}  // namespace

int ComponentIndex::SlotOf(const std::type_info& type, Cast cast) {
    // A handful of types are looked for; comparing the type_info addresses is what makes a
    // look-up cheap (its operator== compares names). Were one type to have two addresses, it
    // would get two lists, each filled and kept the same way, so both stay right.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].type == &type) return static_cast<int>(i);
    const int slot = static_cast<int>(slots_.size());
    Slot& s = slots_.emplace_back(Slot{&type, cast, {}, 0});
    // The scene's own order is the lists' order: objects as made, components as added.
    for (auto& go : objects_)
        for (auto& c : go->components())
            if (void* p = cast(c.get())) {
                s.entries.push_back({c->indexObject_, c->indexOrder_, c.get(), p});
                if (slot < kMaskBits) c->kindMask_ |= uint64_t{1} << slot;
            }
    return slot;
}

bool ComponentIndex::Holds(int slot, const Component* c) const {
    if (slot < kMaskBits) return (c->kindMask_ >> slot) & 1;
    const auto& v = slots_[slot].entries;
    const Entry key{c->indexObject_, c->indexOrder_, nullptr, nullptr};
    auto it = std::lower_bound(v.begin(), v.end(), key, Before);
    return it != v.end() && it->component == c;
}

void ComponentIndex::Add(Component* c, uint64_t objectOrder) {
    c->indexObject_ = objectOrder;
    c->indexOrder_ = ++lastComponent_;
    // Which lists a dynamic type belongs to is worked out once per type (and per list added
    // since), not with a cast per list for every component added.
    Kinds& k = kinds_[&typeid(*c)];
    for (; k.tested < slots_.size(); ++k.tested)
        if (slots_[k.tested].cast(c)) k.slots.push_back(static_cast<int>(k.tested));
    for (int slot : k.slots) {
        Slot& s = slots_[slot];
        Insert(s, {objectOrder, c->indexOrder_, c, s.cast(c)});
        if (slot < kMaskBits) c->kindMask_ |= uint64_t{1} << slot;
    }
}

void ComponentIndex::Insert(Slot& s, const Entry& e) {
    // Mostly a new object's component: it goes last.
    if (s.entries.empty() || Before(s.entries.back(), e)) {
        s.entries.push_back(e);
        return;
    }
    s.entries.insert(std::lower_bound(s.entries.begin(), s.entries.end(), e, Before), e);
}

void ComponentIndex::Remove(Component* c) {
    if (c->indexOrder_ == 0) return;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (i >= kMaskBits || ((c->kindMask_ >> i) & 1)) Erase(slots_[i], c);
    c->indexOrder_ = 0;
    c->kindMask_ = 0;
}

void ComponentIndex::Erase(Slot& s, const Component* c) {
    auto& v = s.entries;
    const Entry key{c->indexObject_, c->indexOrder_, nullptr, nullptr};
    auto it = std::lower_bound(v.begin(), v.end(), key, Before);
    if (it == v.end() || it->component != c) return;
    // The entry keeps its place (the order stays sorted) until enough are gone: a scene torn
    // down must not shift the list once per component.
    it->component = nullptr;
    it->cast = nullptr;
    if (++s.dead > 32 && s.dead * 2 > v.size()) {
        std::erase_if(v, [](const Entry& e) { return e.component == nullptr; });
        s.dead = 0;
    }
}

bool ComponentIndex::Findable(const Entry& e, bool includeInactive) {
    const Component* c = e.component;
    if (!c || c->destroyed_) return false;
    const GameObject* go = c->gameObject_;
    return !go->IsDestroyScheduled() && (includeInactive || go->activeInHierarchy());
}

}  // namespace engine
