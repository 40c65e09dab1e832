#pragma once
// ItemSkin: one pen of the pen shop. It shows the pen's shop picture and, while the pen is
// locked, a lock with either the watch-ad badge (pens unlocked by a rewarded ad) or the
// level-count panel with its "{0} Levels" text (pens earned by play); the selected pen
// carries a tick. Tapping it hands the entry to the shop (onItemSelected), which decides what
// the tap does, and plays the entry's press animation.
//
// The catalogue may have been loaded without a sprite resolver (the app boots it so): the
// shop picture is then rasterised here from the pen's concept file.
//
// Lifetime: a pooled element (PoolElement) lent to ScreenSkin for the whole run; the shop sets
// `content` and `onItemSelected` before Init. Main thread only.
#include <functional>

#include "engine/core/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {

class ItemSkin : public PoolElement {
  public:
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kPressDownSeconds = 0.15f;
    static constexpr float kPressUpSeconds = 0.1f;

    // Scaled by the pop-in and press animations.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> lockScreenGo;
    engine::Ref<engine::GameObject> lockGo;
    engine::Ref<engine::GameObject> tickSelectGo;
    engine::Ref<engine::GameObject> _panelLevelGameObject;
    engine::Ref<engine::GameObject> _getAdsGameObject;
    engine::Ref<engine::Text> percentUnlockTmp;
    engine::Ref<engine::UIImage> skinPenImage;
    engine::Ref<engine::UIImage> backgroundImage;
    SkinContent content;
    engine::Ref<engine::Button> btnSelect;
    engine::Ref<engine::ParticleSystem> _magicDustParticleSystem;
    std::function<void(ItemSkin*)> onItemSelected;

    // Picture (pivot from the sprite), lock state, and the select button bound to
    // OnSelectItem (replacing earlier handlers).
    void Init();
    // Lock, panels and tick from the profile.
    void RefeshData();
    // Pops in: scale 0 to 1 over 0.35 s, OutBack.
    void Show();
    // The pen was just unlocked: every lock element goes, magic dust plays.
    void Unlock();
    void OnSelectItem();
    void SetTick(bool selected);

    void OnDespawned() override;

  private:
    engine::Subscription selectListener_;
};

}  // namespace game
