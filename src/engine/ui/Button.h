#pragma once
// A clickable element: the event system calls Click() when a press and release both land on
// it. Non-interactable buttons (or ones under a non-interactable CanvasGroup) ignore clicks.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Graphic;

class Button : public Component {
  public:
    bool interactable = true;
    Event<> onClick;
    Ref<Graphic> targetGraphic;
    float pressedScale = 0.92f;  // the pressed look: drawn scaled about its centre
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // Used by the event system.
    void SetPressed(bool p);
    void Click();

  private:
    bool pressed_ = false;
};

// A switch: the event system flips it on click. `graphic` is enabled while on and disabled
// while off (set when the value changes and when the toggle is enabled).
class Toggle : public Component {
  public:
    bool interactable = true;
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown when on
    bool isOn() const { return isOn_; }
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    bool IsInteractable() const;
    void Click() {
        if (IsInteractable()) set_isOn(!isOn_);
    }
    void OnEnable() override;

  private:
    void ApplyGraphic();
    bool isOn_ = false;
};

}  // namespace engine
