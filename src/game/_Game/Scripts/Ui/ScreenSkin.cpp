#include "game/_Game/Scripts/Ui/ScreenSkin.h"

#include <string>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/LocalizedText.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {
namespace {

void Sound(AudioType type) {
    AudioManager::Instance()->PlaySound(type);
}

DataUser* Profile() {
    return DataManager::Instance()->GetData<DataUser>();
}

bool NativeAdsOn() {
    // Without the remote settings component its default (on) applies.
    const RemoteConfigControl* config = RemoteConfigControl::instance.Get();
    return !config || config->native_ad_on_off == 1;
}

// A pooled entry placed in the grid like an interface child (no world placement carried over).
engine::Transform* SpawnInto(const engine::Prefab& prefab, engine::Transform* parent) {
    engine::Transform* t = PoolManager::Instance()->SpawnObject(prefab);
    if (t && parent) t->SetParent(parent, /*worldPositionStays=*/false);
    if (t) t->set_localPosition({0, 0, 0});
    return t;
}

}  // namespace

void ScreenSkin::OnInit() {
    ScreenBase::OnInit();
    InitData();
    if (DataUser* user = Profile()) currentItemSkinPen = FindItem(user->GetSelectedPen());
}

void ScreenSkin::InitData() {
    if (built_) return;
    auto skins = DataManager::Instance()->GetAsset<SkinAsset>();
    if (!skins) {
        engine::Log::Error("ScreenSkin: no pen catalogue (SkinAsset); the shop stays empty");
        return;
    }
    built_ = true;
    skinList.clear();
    int playToEarn = 0;
    for (const SkinContent& row : skins->skinContents) {
        if (row.unlockMethod == GameUnlockMethod::Native) {
            if (!NativeAdsOn()) continue;
            if (engine::Transform* t = SpawnInto(
                    nativeAdItemPrefab, engine::ExpectAlive(container, "ScreenSkin.container"))) {
                t->gameObject()->SetActive(false);
                _nativeItems.emplace_back(t->gameObject());
            }
            continue;
        }
        engine::Transform* t =
            SpawnInto(itemSkinPrefab, engine::ExpectAlive(container, "ScreenSkin.container"));
        ItemSkin* item = t ? t->gameObject()->GetComponent<ItemSkin>() : nullptr;
        if (!item) {
            engine::Log::Error("ScreenSkin: the entry template \"" + itemSkinPrefab.name +
                               "\" gives no ItemSkin; pen " + std::to_string(row.id) +
                               " is left out");
            continue;
        }
        item->content = row;
        if (row.unlockMethod == GameUnlockMethod::PlayGame) {
            ++playToEarn;
            ShowText(engine::ExpectAlive(item->percentUnlockTmp, "ItemSkin.percentUnlockTmp"),
                     "shop.playToEarn", {std::to_string(playToEarn * 10)});
        }
        engine::Ref<ScreenSkin> self(this);
        item->onItemSelected = [self](ItemSkin* tapped) {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnItemSelected(tapped);
        };
        item->Init();
        skinList.emplace_back(item);
    }
}

void ScreenSkin::OnShow() {
    if (DataUser* user = Profile()) currentItemSkinPen = FindItem(user->GetSelectedPen());
    ScreenBase::OnShow();
    for (auto& ref : skinList)
        // items go only with the screen's list
        if (ItemSkin* item = ref.Get()) {
            item->RefeshData();
            item->Show();
        }
    for (auto& ref : _nativeItems)
        // native tiles go only with the screen's list
        if (auto* go = ref.Get()) go->SetActive(true);
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(false);
}

void ScreenSkin::OnHide() {
    ScreenBase::OnHide();
    for (auto& ref : _nativeItems)
        // native tiles go only with the screen's list
        if (auto* go = ref.Get()) go->SetActive(false);
}

ItemSkin* ScreenSkin::FindItem(int id) const {
    for (auto& ref : skinList)
        // items go only with the screen's list
        if (ItemSkin* item = ref.Get(); item && item->content.id == id) return item;
    return nullptr;
}

ScreenSkin::SkinItemState ScreenSkin::StateOf(const ItemSkin& item) {
    DataUser* user = Profile();
    if (user && user->IsUnlockPen(item.content.id)) return SkinItemState::ItemUnlock;
    if (item.content.unlockMethod != GameUnlockMethod::Ads) return SkinItemState::ItemLockByProcess;
    return SkinItemState::ItemLockByAd;
}

void ScreenSkin::OnItemSelected(ItemSkin* item) {
    if (!item) return;
    if (item == currentItemSkinPen.Get()) {
        Sound(AudioType::CLICK);
        return;
    }
    engine::Ref<ScreenSkin> self(this);
    engine::Ref<ItemSkin> entry(item);
    switch (StateOf(*item)) {
        case SkinItemState::None:
        case SkinItemState::ItemLockByProcess:
            Sound(AudioType::CLICK);
            return;
        case SkinItemState::ItemLockByAd: {
            Sound(AudioType::UnlockItem);
            // no ad services in this scene (tests, tools): the game goes on without ads
            if (auto* ads = AdsManager::instance.Get()) {
                const int id = item->content.id;
                ads->ShowRewardVideo(
                    [entry, id] {
                        if (DataUser* user = Profile()) user->UnlockPen(id);
                        // the tile may be gone (the shop closed) when the ad ends
                        if (ItemSkin* e = entry.Get()) e->Unlock();
                    },
                    "");
            }
            Select(item);
            return;
        }
        case SkinItemState::ItemUnlock: {
            Sound(AudioType::ChoosePen);
            auto select = [self, entry] {
                // the screen may be gone by the time this callback runs
                ScreenSkin* s = self.Get();
                if (s && entry) s->Select(entry.Get());
            };
            // no ad services in this scene (tests, tools): the game goes on without ads
            if (auto* ads = AdsManager::instance.Get())
                ads->ShowAdUnit(select, "click_pen", nullptr, false);
            else
                select();
            return;
        }
    }
}

void ScreenSkin::Select(ItemSkin* item) {
    if (DataUser* user = Profile()) user->SetSelectedPen(item->content.id);
    // no pen was selected in this visit yet
    if (ItemSkin* previous = currentItemSkinPen.Get()) previous->SetTick(false);
    currentItemSkinPen = item;
    item->SetTick(true);
}

void ScreenSkin::OnBackToGame() {
    Sound(AudioType::CLICK);
    engine::Ref<ScreenSkin> self(this);
    auto leave = [self] {
        // the screen may be gone by the time this callback runs
        ScreenSkin* s = self.Get();
        if (!s) return;
        s->OnHide();
        UIManager::Instance()->ShowScreen<ScreenInGame>();
        std::function<void()> callback = std::move(s->_onHideCallback);
        s->_onHideCallback = nullptr;
        if (callback) callback();
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get())
        ads->ShowAdUnit(leave, "back_shop", nullptr, false);
    else
        leave();
}

}  // namespace game
