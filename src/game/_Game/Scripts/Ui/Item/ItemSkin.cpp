/*
 * Draws one pen entry and reports taps on it to its owner. Init reads `content`, so that must be
 * set beforehand; it fills the picture, takes the lock state from the profile and binds the
 * button. RefeshData can be repeated whenever the profile changes, while Unlock changes only the
 * visuals. Since entries are pooled, OnDespawned drops the owner's callback and the tap
 * subscription, and the next Init binds the button anew.
 */
#include "game/_Game/Scripts/Ui/Item/ItemSkin.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"

namespace game {
namespace {

// The shop picture's pixel width when it has to be rasterised here (its tile is ~220 units).
constexpr int kConceptPixels = 256;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = engine::ExpectAlive(go, "an ItemSkin part")) g->SetActive(active);
}

// A sprite already in the catalogue wins, which avoids rasterising the file. With neither a sprite
// nor a path the result is null, and Init logs that.
engine::SpritePtr ConceptOf(const SkinContent& content) {
    if (content.penAsset.concept_) return content.penAsset.concept_;
    if (content.penAsset.conceptPath.empty()) return nullptr;
    return engine::SpriteLoader::FromSvg(
        engine::FileSystem::AssetPath(content.penAsset.conceptPath), kConceptPixels, 100.f);
}

}  // namespace

void ItemSkin::Init() {
    if (auto* img = engine::ExpectAlive(skinPenImage, "ItemSkin.skinPenImage")) {
        img->sprite = ConceptOf(content);
        if (!img->sprite)
            engine::Log::Warning("ItemSkin: pen " + std::to_string(content.id) +
                                 " has no shop picture");
        // Sprite pivots are already fractions of the sprite's size.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(img->transform()); rt && img->sprite)
            rt->pivot = img->sprite->pivot;
    }
    RefeshData();
    if (auto* b = engine::ExpectAlive(btnSelect, "ItemSkin.btnSelect")) {
        // A reused entry may still carry handlers from an earlier Init, and one tap would then
        // select the pen several times.
        b->onClick.RemoveAllListeners();
        engine::Ref<ItemSkin> self(this);
        selectListener_ = b->onClick.Subscribe([self] {
            // the item may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnSelectItem();
        });
    }
}

void ItemSkin::RefeshData() {
    DataUser* user = DataManager::Instance()->GetData<DataUser>();
    // Without a profile the pen counts as locked. `unlocked` also proves that `user` is not null,
    // which the GetSelectedPen call below relies on.
    const bool unlocked = user && user->IsUnlockPen(content.id);
    if (unlocked) {
        SetActive(lockScreenGo, false);
        SetActive(lockGo, false);
        if (auto* t = engine::ExpectAlive(percentUnlockTmp, "ItemSkin.percentUnlockTmp"))
            t->gameObject()->SetActive(false);
        SetActive(_panelLevelGameObject, false);
        SetActive(_getAdsGameObject, false);
        SetTick(user->GetSelectedPen() == content.id);
        return;
    }
    SetActive(lockScreenGo, true);
    SetActive(lockGo, true);
    SetTick(false);
    // Exactly one hint accompanies the lock: the ad badge for Ads, otherwise the level panel with
    // its text.
    const bool byAd = content.unlockMethod == GameUnlockMethod::Ads;
    SetActive(_panelLevelGameObject, !byAd);
    if (auto* t = engine::ExpectAlive(percentUnlockTmp, "ItemSkin.percentUnlockTmp"))
        t->gameObject()->SetActive(!byAd);
    SetActive(_getAdsGameObject, byAd);
}

void ItemSkin::Show() {
    engine::Transform* t = engine::ExpectAlive(container, "ItemSkin.container");
    if (!t) return;
    engine::Tweens::Kill(t);
    t->set_localScale({0, 0, 0});
    engine::Tweens::DOScale(t, 1.f, kShowSeconds)->SetEase(engine::Ease::OutBack);
}

// Does not write to the profile: unless the unlock is recorded there, the next RefeshData brings
// the lock back. The tick is left as it was.
void ItemSkin::Unlock() {
    SetActive(lockGo, false);
    SetActive(lockScreenGo, false);
    if (auto* t = engine::ExpectAlive(percentUnlockTmp, "ItemSkin.percentUnlockTmp"))
        t->gameObject()->SetActive(false);
    SetActive(_panelLevelGameObject, false);
    SetActive(_getAdsGameObject, false);
    if (auto* fx =
            engine::ExpectAlive(_magicDustParticleSystem, "ItemSkin._magicDustParticleSystem"))
        fx->Play();
}

void ItemSkin::OnSelectItem() {
    // The owner is told before the press animation starts. Its callback must leave this entry
    // alive, since `container` is read right afterwards.
    if (onItemSelected) onItemSelected(this);
    engine::Transform* t = engine::ExpectAlive(container, "ItemSkin.container");
    if (!t) return;
    engine::Tweens::Kill(t);
    // Resets the scale a killed pop-in or press may have left partway, so the press starts from
    // full size.
    t->set_localScale({1, 1, 1});
    engine::Ref<engine::Transform> ref(t);
    engine::Tweens::DOScale(t, 0.95f, kPressDownSeconds)->OnComplete([ref] {
        // the item may be gone while it shrinks
        if (auto* tr = ref.Get())
            engine::Tweens::DOScale(tr, 1.f, kPressUpSeconds)->SetEase(engine::Ease::OutBack);
    });
}

void ItemSkin::SetTick(bool selected) {
    SetActive(tickSelectGo, selected);
}

// Clearing the callback keeps a pooled entry from holding on to whatever the owner captured in it.
void ItemSkin::OnDespawned() {
    onItemSelected = nullptr;
    selectListener_.Reset();
}

}  // namespace game
