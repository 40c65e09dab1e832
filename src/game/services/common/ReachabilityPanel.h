#pragma once
// The shared behaviour of the no-connection panels (PopupNointernet, PopupInternetConnection):
// each frame the panel hides as soon as the device reports a network (carrier data or local
// area) and shows while it reports none. Its one button opens the system's Wi-Fi settings
// through the platform service; a failure is logged and the panel stays as it is.
//
// Not a PopupBase popup: nobody opens or closes it, it follows reachability only. Subclasses
// name the visible panel object and decide whether OnShow/OnHide re-apply an unchanged state.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class ReachabilityPanel : public engine::Component {
  public:
    engine::Ref<engine::Button> btnOk;
    bool isShow = false;

    // Wires the button (at start, once the scene has set it).
    void Start() override;
    void Update() override;
    virtual void OnShow();
    virtual void OnHide();
    void OnBtnOkClicked();

  protected:
    virtual engine::GameObject* Panel() const = 0;
    void Apply(bool shown);

  private:
    engine::Subscription okListener_;
};

}  // namespace game
