#pragma once
// Binds a toggle to a tab: turning the toggle on shows the tab, turning it off hides it.
// OnInit subscribes once; a second OnInit replaces the subscription rather than doubling it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/Framework/UI/TabBase.h"

namespace game {

class TabToggle : public engine::Component {
  public:
    engine::Ref<engine::Toggle> togTab;
    engine::Ref<TabBase> tab;

    virtual void OnInit();
    virtual void OnShowToggleTab();
    virtual void OnHideToggleTab();
    void SetTab(TabBase* newTab) { tab = newTab; }
    // Sets the toggle's state; the toggle's event shows or hides the tab.
    void SetToggle(bool isOn);

  private:
    engine::Subscription listenerId_;
};

}  // namespace game
