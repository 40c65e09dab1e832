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
    float pressedScale = 0.92f;  // the pressed look
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // Used by the event system.
    void SetPressed(bool p);
    void Click();

  private:
    bool pressed_ = false;
};

class Toggle : public Component {
  public:
    bool interactable = true;
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown when on
    bool isOn() const { return isOn_; }
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Click() { set_isOn(!isOn_); }

  private:
    bool isOn_ = false;
};

}  // namespace engine
