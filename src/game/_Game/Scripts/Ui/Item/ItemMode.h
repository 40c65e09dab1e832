#pragma once
// One card of the mode menu: the mode's icon on a button. Tapping it clicks and, unless the
// mode is COMINGSOON, starts the mode through the menu. Lives as long as the menu.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"

namespace game {

class ScreenMenuMode;

class ItemMode : public engine::Component {
  public:
    ModeContent modeContent;
    engine::Ref<engine::Button> btnMode;
    engine::Ref<engine::UIImage> imgIcon;

    // Takes the mode, shows its icon and adds the click handler; `show` false deactivates the
    // card. `menu` is the menu whose PlayMode the card calls.
    void SetData(const ModeContent& item, bool show, ScreenMenuMode* menu);
    const ModeContent& GetContent() const { return modeContent; }
    void AnimShow();
    void ZoomIn();
    void ZoomOut();
    void SetEnableToClick(bool isEnable);
};

}  // namespace game
