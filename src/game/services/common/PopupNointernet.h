#pragma once
// PopupNointernet: the game's no-connection panel (behaviour in ReachabilityPanel). Showing
// or hiding it again in the state it is already in does nothing.
#include "game/services/common/ReachabilityPanel.h"

namespace game {

class PopupNointernet : public ReachabilityPanel {
  public:
    engine::Ref<engine::GameObject> content;

    void OnShow() override {
        if (!isShow) ReachabilityPanel::OnShow();
    }
    void OnHide() override {
        if (isShow) ReachabilityPanel::OnHide();
    }

  protected:
    engine::GameObject* Panel() const override { return content.Get(); }
};

}  // namespace game
