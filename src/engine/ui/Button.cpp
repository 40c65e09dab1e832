/*
 * Decides whether buttons and toggles respond to clicks and passes accepted ones on as events.
 * Both ask the same helper, which climbs the parents looking for a blocking CanvasGroup. Toggle
 * sends its state changes through ApplyGraphic, so the graphic follows isOn_.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
bool GroupsInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->Parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->interactable) return false;
            // Only noted here, so the object's remaining groups are still checked and can block
            // before the climb ends.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}
}  // namespace

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Button::SetPressed(bool p) {
    pressed_ = p;
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

bool Toggle::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Toggle::ApplyGraphic() {
    if (Graphic* g = graphic.Get()) g->set_enabled(isOn_);
}

void Toggle::set_isOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ApplyGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ApplyGraphic();
}

void Toggle::OnEnable() {
    ApplyGraphic();
}

}  // namespace engine
