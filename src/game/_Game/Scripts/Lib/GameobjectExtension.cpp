#include "game/_Game/Scripts/Lib/GameobjectExtension.h"

#include <vector>

namespace game {
namespace {
GameobjectExtension::DespawnHandler& Handler() {
    static GameobjectExtension::DespawnHandler h;
    return h;
}
// A copy: despawning reparents children, which changes the live list.
std::vector<engine::Ref<engine::GameObject>> Children(engine::GameObject* go) {
    std::vector<engine::Ref<engine::GameObject>> out;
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
        engine::GameObject* child = ref.Get();
        if (!child) continue;
        if (Handler() && Handler()(child)) continue;
        engine::Destroy(child);
    }
}

void GameobjectExtension::SetDespawnHandler(DespawnHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace game
