#pragma once
// PopupInternetConnection: the framework's twin of PopupNointernet (behaviour in
// ReachabilityPanel); its OnShow and OnHide always re-apply the state.
#include "game/services/common/ReachabilityPanel.h"

namespace game {

class PopupInternetConnection : public ReachabilityPanel {
  public:
    engine::Ref<engine::GameObject> contentGO;

  protected:
    engine::GameObject* Panel() const override { return contentGO.Get(); }
};

}  // namespace game
