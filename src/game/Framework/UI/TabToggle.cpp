/*
 * Passes a toggle's value changes on to its tab: on calls OnShowTab, off calls OnHideTab.
 */
#include "game/Framework/UI/TabToggle.h"
#include "engine/core/ExpectAlive.h"

namespace game {

void TabToggle::OnInit() {
    // Resetting comes before the toggle check, so a missing toggle leaves no earlier subscription
    // behind.
    listenerId_.Reset();
    engine::Toggle* toggle = engine::ExpectAlive(togTab, "TabToggle.togTab");
    if (!toggle) return;
    // A weak handle lets the listener find out that the component is gone, where a captured this
    // would dangle.
    engine::Ref<TabToggle> self(this);
    listenerId_ = toggle->onValueChanged.Subscribe([self](bool isOn) {
        // the listener may outlive the tab component
        TabToggle* t = self.Get();
        if (!t) return;
        if (isOn)
            t->OnShowToggleTab();
        else
            t->OnHideToggleTab();
    });
}

void TabToggle::OnShowToggleTab() {
    if (auto* t = engine::ExpectAlive(tab, "TabToggle.tab")) t->OnShowTab();
}

void TabToggle::OnHideToggleTab() {
    if (auto* t = engine::ExpectAlive(tab, "TabToggle.tab")) t->OnHideTab();
}

void TabToggle::SetToggle(bool isOn) {
    if (auto* toggle = engine::ExpectAlive(togTab, "TabToggle.togTab")) toggle->set_isOn(isOn);
}

}  // namespace game
