/*
 * Empties a scene object of its direct children, either by destroying them all or by returning the
 * pooled ones for reuse. Both paths walk a snapshot, and both do nothing for a null parent.
 */
#include "game/_Game/Scripts/Lib/GameobjectExtension.h"

#include <vector>

#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/PoolManager.h"

namespace game {
namespace {
// A copy: despawning reparents children, which changes the live list.
std::vector<engine::Ref<engine::GameObject>> Children(engine::GameObject* go) {
    std::vector<engine::Ref<engine::GameObject>> out;
    // Entries are Refs rather than raw pointers, so a child that dies during the loop reads as
    // null instead of dangling.
    for (engine::Transform* t : go->transform()->children()) out.emplace_back(t->gameObject());
    return out;
}
}  // namespace

void GameobjectExtension::DestroyAllChild(engine::GameObject* gameObject) {
    if (!gameObject) return;
    for (auto& child : Children(gameObject)) engine::Destroy(child.Get());
}

void GameobjectExtension::DespawnAllChild(engine::GameObject* gameObject) {
    if (!gameObject) return;
    for (auto& ref : Children(gameObject)) {
        // children destroyed on the way are skipped
        engine::GameObject* child = ref.Get();
        if (!child) continue;
        if (child->GetComponent<PoolElement>()) {
            PoolManager::Instance()->DespawnObject(child->transform());
        } else {
            engine::Destroy(child);
        }
    }
}

}  // namespace game
