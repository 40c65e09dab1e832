#pragma once
// Hit test of the interface under the pointer, and click/drag delivery to buttons, toggles
// and scroll views. Runs once per frame (the app or the game's scene adds the component).
// The hit test walks root canvases from the top (highest sortingOrder) and, inside one,
// children before parents and later siblings first; an element is hit when its Graphic is
// raycastable (raycastTarget, enabled, under groups that block rays and are not fully faded).
// A press and a release on the same Button/Toggle click it; moving the pointer more than a
// few pixels over a ScrollRect drags it instead and cancels the click.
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
    void OnDisable() override;

  private:
    Ref<GameObject> pressTarget_;
    Ref<GameObject> dragTarget_;
    Vec2 pressPos_{};
    bool dragging_ = false;
};

}  // namespace engine
