#pragma once
// Identity of every engine object. An ObjectId is an index plus a generation: once the object
// is destroyed its slot's generation moves on, so every old id reads as dead. This table is
// the engine's one process-wide object table; it never owns the objects themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = never valid
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

class ObjectRegistry {
  public:
    static ObjectId Allocate(void* object);
    static void Release(ObjectId id);
    static bool IsAlive(ObjectId id);
    // The registered pointer, or nullptr when the id is stale.
    static void* Lookup(ObjectId id);
    static size_t LiveCount();
};

}  // namespace engine
