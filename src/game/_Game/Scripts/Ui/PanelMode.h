#pragma once
// PanelMode: a panel of three mode buttons (Alphabet, Number, Collection). The active mode's
// title has every letter in its own randomly chosen active colour, the others are one
// inactive colour; the images show the asset's on/off pictures. Its second OnShow turns on
// the number and collection red dots for good. Nothing in the game shows the panel.
// Lifetime: a component of the home scene. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Data/InGameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class PanelMode : public engine::Component {
  public:
    bool isAlphabetOn = false, isNumberOn = false, isCollectionOn = false;
    // Stored only.
    std::function<void()> onClickCallback;
    engine::Ref<engine::Button> btnAlphaMode, btnNumberMode, btnCollection;
    engine::Ref<engine::UIImage> imgAlphaMode, imgNumberMode, imgCollection;
    engine::Ref<engine::Text> tmpAlphaMode, tmpNumberMode, tmpCollection;
    engine::Ref<engine::Transform> tfAlphaRedPoint, tfNumberRedPoint, tfCollectionPoint;
    std::shared_ptr<const InGameAsset> asset;
    ModeType currentMode = ModeType::RAINTBOW;
    int showCount = 0;

    void OnInit() {}
    void SetCallbackOnClick(std::function<void()> onHide) { onClickCallback = std::move(onHide); }
    void OnShow();
    void DisableAllFlag();
    void Refesh();
    void OnHideCollection() {}
    // Slides the panel in (y 0, showing it first) or out (y -500) over `duration`.
    void SetActivePanelMode(bool IsActive, float duration);

    // The rich-text title of `word`: one colour tag for the whole word when inactive, one tag
    // per letter in a fresh random active colour when active.
    std::string Title(const std::string& word, bool active) const;
};

}  // namespace game
