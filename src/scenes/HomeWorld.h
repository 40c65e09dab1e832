#pragma once
// The world side of the home scene "Home_New": what the level is seen through and the
// scene singletons the level calls into.
//
// - "CameraRig" (CameraShaker): shakes move both cameras together.
//   - "Main Camera" (tag "MainCamera"): at (0, 0, -10), orthographic half-height
//     kHomeCameraSize, clearing to paper white; draws every layer but "UI".
//   - "UI Camera": kept in step with the main camera by the camera manager; draws only the
//     "UI" layer, over the main camera's picture (it does not clear).
// - "CameraManager": the main and the UI camera; its level camera is the capture camera,
//   set by the completion interface when it is built after this (or taken from a
//   "LevelCamera" object that already exists).
// - "FlashManager" and "TutorialManager".
// - The level templates, when boot has not registered them yet (a catalogue level without a
//   template): the level controller spawns levels from them, so without them no level plays.
//
// Call it once while the home scene is being built, before the home interface. Everything it
// makes belongs to the active scene.
#include "scenes/BootContent.h"

namespace engine {
class Camera;
}

namespace game {
class CameraManager;
}

namespace scenes {

// A level picture is 10 world units square around the origin; the portrait canvas
// (1080 x 1920) shows 21 units of height at this size, so the picture (914 canvas units)
// sits between the top bar and the palette. It is also the tracing phase's whole-picture
// framing at its smallest, so the camera does not jump when the first level starts.
inline constexpr float kHomeCameraSize = 10.5f;

struct HomeWorld {
    engine::Camera* mainCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    game::CameraManager* cameras = nullptr;
};

HomeWorld BuildHomeWorld(const BootContent& content);

}  // namespace scenes
