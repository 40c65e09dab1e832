#pragma once
// Hit test of the interface under the pointer, and click/drag delivery to buttons, toggles
// and scroll views. Runs once per frame (the app or the game's scene adds the component).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class EventSystem : public Component {
  public:
    // Whether the pointer is over an interface element that blocks rays (on layer "UI").
    static bool IsPointerOverGameObject();
    // The topmost raycastable element at screen point (bottom-left origin), or nullptr.
    static GameObject* RaycastAt(Vec2 screen);
    static EventSystem* current();
    void Update() override;

  private:
    Ref<GameObject> pressTarget_;
    Ref<GameObject> dragTarget_;
    Vec2 pressPos_{};
};

}  // namespace engine
