#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

namespace {

bool NativeAdsOn() {
    // Without the remote settings component its default (on) applies.
    // without the remote settings component the built-in default applies
    const RemoteConfigControl* config = RemoteConfigControl::instance.Get();
    return !config || config->native_ad_on_off == 1;
}

}  // namespace

void ScreenPaintingAlbum::OnInit() {
    ScreenBase::OnInit();
    // nothing is bound yet, or the button went with the screen
    if (engine::Button* old = bound_.Get()) old->onClick.RemoveListener(listener_);
    bound_.Reset();
    if (engine::Button* b = engine::ExpectAlive(_backButton, "ScreenPaintingAlbum._backButton")) {
        engine::Ref<ScreenPaintingAlbum> self(this);
        listener_ = b->onClick.AddListener([self] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnBackClicked();
        });
        bound_ = b;
    }
    Initialized(_itemPainting, _container.Get());
}

void ScreenPaintingAlbum::Initialized(const engine::Prefab& itemPaintingLevel,
                                      engine::Transform* container) {
    _listItemPaintings = {};
    DataManager* data = DataManager::Instance();
    auto pictures = data ? data->GetAsset<PaintingPictureAsset>() : nullptr;
    if (!pictures || pictures->Contents.empty()) return;
    int index = 0;
    for (const PaintingPictureContent& entry : pictures->Contents) {
        if (entry.UnlockMethod == GameUnlockMethod::PlayGame && !entry.IsUnlocked) ++index;
        auto* item = engine::InstantiateAs<ItemPaintingLevel>(itemPaintingLevel, container);
        if (!item) {
            engine::Log::Error("ScreenPaintingAlbum: the item template \"" +
                               itemPaintingLevel.name + "\" gives no ItemPaintingLevel");
            return;
        }
        _listItemPaintings.emplace_back(item);
        item->Initialized(entry, index)->RefreshData();
        const size_t position = _listItemPaintings.size() - 1;
        if (NativeAdsOn() && (position == 0 || position == 3)) {
            engine::Transform* slot = PoolManager::Instance()->SpawnObject(_nativeAdItem);
            if (!slot) continue;
            slot->SetParent(container, false);
            slot->gameObject()->SetActive(false);
            _nativeItems.emplace_back(slot->gameObject());
        }
    }
}

void ScreenPaintingAlbum::OnShow() {
    ScreenBase::OnShow();
    for (auto& ref : _listItemPaintings)
        // album items go only with the screen's list
        if (ItemPaintingLevel* item = ref.Get()) item->OnShow();
    for (auto& ref : _nativeItems)
        // native slots go only with the screen's list
        if (engine::GameObject* slot = ref.Get()) slot->SetActive(true);
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(false);
}

void ScreenPaintingAlbum::OnHide() {
    ScreenBase::OnHide();
    for (auto& ref : _nativeItems)
        // native slots go only with the screen's list
        if (engine::GameObject* slot = ref.Get()) slot->SetActive(false);
}

void ScreenPaintingAlbum::OnDestroy() {
    // the button may have gone first with the scene
    if (engine::Button* b = bound_.Get()) b->onClick.RemoveListener(listener_);
}

ItemPaintingLevel* ScreenPaintingAlbum::ItemTutorial() const {
    return _listItemPaintings.empty() ? nullptr : _listItemPaintings.front().Get();
}

void ScreenPaintingAlbum::OnBackClicked() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::CLICK);
    engine::Ref<ScreenPaintingAlbum> self(this);
    auto close = [self] {
        // the screen may be gone by the time this callback runs
        ScreenPaintingAlbum* s = self.Get();
        if (!s) return;
        s->OnHide();
        RunOnce(s->_onClosed);
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowAdUnit(close, "back_album", nullptr, false);
    else
        close();
}

}  // namespace game
