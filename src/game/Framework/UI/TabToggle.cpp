#include "game/Framework/UI/TabToggle.h"

namespace game {

void TabToggle::OnInit() {
    listenerId_.Reset();
    engine::Toggle* toggle = togTab.Get();
    if (!toggle) return;
    engine::Ref<TabToggle> self(this);
    listenerId_ = toggle->onValueChanged.Subscribe([self](bool isOn) {
        TabToggle* t = self.Get();
        if (!t) return;
        if (isOn)
            t->OnShowToggleTab();
        else
            t->OnHideToggleTab();
    });
}

void TabToggle::OnShowToggleTab() {
    if (auto* t = tab.Get()) t->OnShowTab();
}

void TabToggle::OnHideToggleTab() {
    if (auto* t = tab.Get()) t->OnHideTab();
}

void TabToggle::SetToggle(bool isOn) {
    if (auto* toggle = togTab.Get()) toggle->set_isOn(isOn);
}

}  // namespace game
