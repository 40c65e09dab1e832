#pragma once
// PopupColor: the palette of the colouring phase. SetDataColors(record, action) stores the
// region's ColorContent and the callback, OnShow() rebuilds one ItemColor per colour (in the
// record's order), lets them pop in 0.15 s apart (scale 0 -> 1 over 0.5 s, OutBack), and
// points a hand at the first colour: 0.8 s after opening for a player who has not seen the
// paint tutorial ("TutorialShowed" 0 or missing), otherwise only after 8.8 s without a pick.
// Hiding cancels the pending hand call and the pop-in tweens.
//
// Lifetime: one popup of the home scene's interface, registered with the UI manager and
// reused for every region; its buttons are rebuilt on every showing. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Framework/UI/PopupBase.h"
#include "game/_Game/Scripts/Gameplay/ColorContent.h"
#include "game/_Game/Scripts/Ui/Item/ItemColor.h"

namespace game {

class PopupColor : public PopupBase {
  public:
    engine::Prefab tfItemColor;
    engine::Ref<engine::Transform> tfContainer;
    engine::Ref<engine::Transform> tfHand;
    engine::TweenPtr tweenActivehand;
    ColorContent colorContent;
    std::function<void(engine::Color)> onBtnColorSelected;
    std::vector<engine::Ref<ItemColor>> itemColors;

    void OnInit() override;
    // Returns this popup, so that OnShow() can follow in one expression.
    PopupColor* SetDataColors(const ColorContent& colors,
                              std::function<void(engine::Color)> action);
    void OnShow() override;
    void OnHide() override;
    void DisablePanel();
    void GenItems();
    void DestroyItem();
    void SetActiveHand(bool isActive);

    // Builds the popup's layout under `canvas` (a full-screen interface object): a bottom
    // panel with a row of colour buttons and a pointing hand, the colour-button template
    // "ItemColor" and the popup component. Registering it with the UI manager is the
    // caller's. `handSprite` and `discSprite` may be null (plain shapes are drawn then).
    static PopupColor* Create(engine::Transform* canvas, engine::SpritePtr discSprite = nullptr,
                              engine::SpritePtr handSprite = nullptr);
    static engine::Prefab RegisterItemTemplate(engine::SpritePtr discSprite);

  private:
    void KillPending();
    void CentreRow(size_t count);
};

}  // namespace game
