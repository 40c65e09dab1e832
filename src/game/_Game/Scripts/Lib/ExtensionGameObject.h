#pragma once
// Activation in a call chain: ExtensionGameObject::SetActive(item, true)->Init(...).
#include "engine/core/GameObject.h"

namespace game {

class ExtensionGameObject {
  public:
    // (De)activates the component's scene object and returns the component.
    template <class T>
    static T* SetActive(T* t, bool isActive) {
        if (t && t->gameObject()) t->gameObject()->SetActive(isActive);
        return t;
    }
};

}  // namespace game
