#include "scenes/HomeWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Camera/CameraShaker.h"
#include "game/_Game/Scripts/Camera/FlashManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Level/TutorialManager.h"

namespace scenes {
namespace {

// Warm paper white: the picture's white regions still read as paper, not as a hole.
constexpr engine::Color kPaper{0.99f, 0.98f, 0.95f, 1.f};
constexpr unsigned kUiLayerBit = 1u << engine::kUILayer;

engine::Camera* MakeCamera(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = kHomeCameraSize;
    return cam;
}

// The capture camera, when the completion interface was built first.
engine::Camera* ExistingLevelCamera() {
    for (auto* cam : engine::FindObjectsOfType<engine::Camera>(true))
        if (cam->gameObject()->name() == "LevelCamera") return cam;
    return nullptr;
}

}  // namespace

HomeWorld BuildHomeWorld(const BootContent& content) {
    HomeWorld out;
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->AddComponent<game::CameraShaker>();

    out.mainCamera = MakeCamera("Main Camera", rig->transform());
    out.mainCamera->gameObject()->set_tag("MainCamera");
    out.mainCamera->backgroundColor = kPaper;
    out.mainCamera->cullingMask = ~kUiLayerBit;

    out.uiCamera = MakeCamera("UI Camera", rig->transform());
    out.uiCamera->depth = 1;
    out.uiCamera->clearFlags = engine::CameraClearFlags::Depth;
    out.uiCamera->cullingMask = kUiLayerBit;

    // The game cameras draw only into the in-game screen's picture area; this one fills the
    // rest of the screen with the same paper before them.
    engine::Camera* backdrop = MakeCamera("Backdrop Camera", rig->transform());
    backdrop->depth = -1;
    backdrop->backgroundColor = kPaper;
    backdrop->cullingMask = 0;

    out.cameras = engine::GameObject::Create("CameraManager")->AddComponent<game::CameraManager>();
    out.cameras->_cameraMain = out.mainCamera;
    out.cameras->_cameraUi = out.uiCamera;
    if (engine::Camera* level = ExistingLevelCamera()) out.cameras->_levelCamera = level;

    engine::GameObject::Create("FlashManager")->AddComponent<game::FlashManager>();
    engine::GameObject::Create("TutorialManager")->AddComponent<game::TutorialManager>();
    return out;
}

}  // namespace scenes
