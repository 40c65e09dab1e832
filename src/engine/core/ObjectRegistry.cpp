/*
 * Hands out ids made of a slot index and a generation, and tells whether an id still names a live
 * object. Released slots are reused, but with a new generation, so old ids stop matching.
 */
#include "engine/core/ObjectRegistry.h"

#include <cassert>

namespace engine {
namespace {
struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
}  // namespace

ObjectId ObjectRegistry::Allocate(void* object) {
    auto& t = T();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // Taken only after push_back, which may move the slots.
    Slot& s = t.slots[index];
    s.object = object;
    s.alive = true;
    ++t.live;
    return {index, s.generation};
}

void ObjectRegistry::Release(ObjectId id) {
    auto& t = T();
    if (!IsAlive(id)) return;
    Slot& s = t.slots[id.index];
    s.alive = false;
    s.object = nullptr;
    // Releasing {3,1} makes the slot's next id {3,2}. Wrapping skips 0, which IsAlive rejects as
    // naming nothing.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

bool ObjectRegistry::IsAlive(ObjectId id) {
    auto& t = T();
    return id.generation != 0 && id.index < t.slots.size() && t.slots[id.index].alive &&
           t.slots[id.index].generation == id.generation;
}

void* ObjectRegistry::Lookup(ObjectId id) {
    return IsAlive(id) ? T().slots[id.index].object : nullptr;
}

size_t ObjectRegistry::LiveCount() {
    return T().live;
}

}  // namespace engine
