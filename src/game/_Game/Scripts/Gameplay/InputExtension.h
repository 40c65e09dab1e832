#pragma once
// Keeps presses on interface controls away from the picture: whether the pointer is over an
// element of the interface layer "UI".
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class InputExtension {
  public:
    // Every interface element under the pointer (the event system's ray cast at the pointer).
    static std::vector<engine::GameObject*> GetEventSystemRaycastResults();
    // True when any result's object is on the layer "UI".
    static bool IsPointerOverUIElement(const std::vector<engine::GameObject*>& results);
    static bool IsPointerOverUIElement();
};

}  // namespace game
