#include "scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace scenes {

std::optional<int> RunCommand(const LaunchOptions&) {
    return std::nullopt;
}

std::string Boot(const LaunchOptions&) {
    // Placeholder until the loading and home scenes are built.
    engine::SceneManager::RegisterScene(
        "Loading", [](engine::Scene&) { engine::GameObject::Create("Loading"); });
    return "Loading";
}

bool AfterFrame(int&) {
    return true;
}
void Shutdown() {}

}  // namespace scenes
