/*
 * Drives one album entry from the user's profile: the stored record for the picture is turned into
 * a state, and that state decides both what is drawn and what a tap does. Initialized has to come
 * first, since it supplies the picture and binds the button; OnShow then refreshes the parts and
 * pops the entry in. The state is not cached, so drawing and tapping each look it up again.
 * Callbacks given to the button, the ads and the tweens hold weak references, because they can
 * fire after the entry is gone.
 */
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/Framework/UI/LocalizedText.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/services/ads/AdsManager.h"

namespace game {

namespace {

// Null when there is no data manager; callers have to handle a missing profile.
DataUser* Profile() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetData<DataUser>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = engine::ExpectAlive(go, "an ItemPaintingLevel part"))
        g->SetActive(active);
}

// Screen pixels the picture is shown at: the list keeps six of them alive, and at the level's
// resolution each would cost 9 MB for a card a few hundred pixels wide.
int ShownPixels(const engine::UIImage& image) {
    // The longer side is used, converted to pixels by the canvas scale and rounded up: a 300 x 200
    // rect at scale 1.5 gives 450. Without a rect transform the size is unknown and 0 is returned.
    const auto* rt = image.GetComponent<engine::RectTransform>();
    if (!rt) return 0;
    const engine::Rect r = rt->rect();
    const auto* canvas = image.GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    return static_cast<int>(std::ceil(std::max(r.width, r.height) * scale));
}

}  // namespace

// Can be called again on the same item: the previous handler is taken off first, so one tap never
// runs OnSelectClicked twice. It leaves the state parts alone; RefreshData sets those.
ItemPaintingLevel* ItemPaintingLevel::Initialized(const PaintingPictureContent& asset, int index) {
    _asset = asset;
    index_ = index;
    // nothing is bound yet, or the button went with its item
    if (engine::Button* old = bound_.Get()) old->onClick.RemoveListener(listener_);
    // bound_ and listener_ belong together. Clearing bound_ here means that if the new button is
    // missing, OnDestroy will not try to remove a listener id that is already spent.
    bound_.Reset();
    if (engine::Button* b = engine::ExpectAlive(_selectButton, "ItemPaintingLevel._selectButton")) {
        engine::Ref<ItemPaintingLevel> self(this);
        listener_ = b->onClick.AddListener([self] {
            // the item may be gone by the time this callback runs
            if (auto* item = self.Get()) item->OnSelectClicked();
        });
        bound_ = b;
    }
    // The number shown is ten times the index, so index 3 reads as 30.
    ShowText(engine::ExpectAlive(_levelText, "ItemPaintingLevel._levelText"), "album.levels",
             {std::to_string(index_ * 10)});
    return this;
}

std::string ItemPaintingLevel::LevelText() const {
    return Tr("album.levels", {std::to_string(index_ * 10)});
}

// Switches off the state parts first and then turns on those of the current state, so the result
// does not depend on what the item showed before. A part added for a new state must also be hidden
// in this first block, or it would linger after the state changes.
ItemPaintingLevel* ItemPaintingLevel::RefreshData() {
    Show(_lockObject, false);
    Show(_tickObject, false);
    Show(_lockScreenObject, false);
    Show(_levelPanelObject, false);
    Show(_adsObject, false);
    Show(_notificationObject, false);
    if (engine::Text* t = engine::ExpectAlive(_levelText, "ItemPaintingLevel._levelText"))
        t->gameObject()->SetActive(false);
    engine::UIImage* image = engine::ExpectAlive(_pictureImage, "ItemPaintingLevel._pictureImage");
    const int shown = image ? ShownPixels(*image) : 0;
    // The outline is set for whichever state follows; the done case below replaces it with the
    // finished icon.
    if (image) image->sprite = PaintingPictureTemplates::Outline(_asset, shown);

    const PaintingPicture data = GetCurrentStateData(_asset.Id);
    switch (GetCurrentState(data)) {
        case PaintingPictureState::ItemLockByAd:
            Show(_lockObject, true);
            Show(_lockScreenObject, true);
            Show(_adsObject, true);
            break;
        case PaintingPictureState::ItemLockByProcess:
            Show(_lockScreenObject, true);
            Show(_lockObject, true);
            if (engine::Text* t = engine::ExpectAlive(_levelText, "ItemPaintingLevel._levelText"))
                t->gameObject()->SetActive(true);
            Show(_levelPanelObject, true);
            break;
        case PaintingPictureState::ItemUnlock:
            Show(_notificationObject, canShowUnlockNotification);
            break;
        case PaintingPictureState::ItemDone:
            if (image) image->sprite = PaintingPictureTemplates::Icon(_asset, shown);
            Show(_tickObject, true);
            break;
        case PaintingPictureState::None:
            break;
    }
    return this;
}

// A missing profile yields the Id -1 record, which GetCurrentState reads as locked, so without
// user data the pictures appear locked instead of failing.
PaintingPicture ItemPaintingLevel::GetCurrentStateData(int id) const {
    const DataUser* user = Profile();
    return user ? user->GetDataPaintingPictureUnlocked(id) : PaintingPicture(-1, false, 0);
}

ItemPaintingLevel::PaintingPictureState ItemPaintingLevel::GetCurrentState(
    const PaintingPicture& data) const {
    // Id -1 means there is no unlock record, and only then does the unlock method matter: Ads
    // gives the ad lock, any other method the play lock. Once a record exists, IsDone alone
    // chooses between done and unlocked.
    if (data.Id == -1)
        return _asset.UnlockMethod == GameUnlockMethod::Ads
                   ? PaintingPictureState::ItemLockByAd
                   : PaintingPictureState::ItemLockByProcess;
    return data.IsDone ? PaintingPictureState::ItemDone : PaintingPictureState::ItemUnlock;
}

// The guard comes before the sound and the animation, so a tap during another opening gives no
// feedback at all. The state is then read from the profile at the moment of the tap, not taken
// from what was last drawn.
void ItemPaintingLevel::OnSelectClicked() {
    // Another picture is about to open (its pictures are still being rasterised).
    if (GameManager::Instance()->IsOpeningPictureLevel()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::CLICK);
    PlayAnimSelectButton();
    const PaintingPicture data = GetCurrentStateData(_asset.Id);
    StateItem(GetCurrentState(data), data);
}

void ItemPaintingLevel::StateItem(PaintingPictureState state, const PaintingPicture& data) {
    (void)data;
    engine::Ref<ItemPaintingLevel> self(this);
    switch (state) {
        case PaintingPictureState::ItemUnlock:
        case PaintingPictureState::ItemDone: {
            // Runs after the ad, or at once without ad services. If the item has been destroyed
            // meanwhile, no level is loaded. Clearing the flag does not hide the marker by itself;
            // the next RefreshData does.
            auto open = [self] {
                // the item may be gone by the time this callback runs
                ItemPaintingLevel* item = self.Get();
                if (!item) return;
                item->canShowUnlockNotification = false;
                GameManager::Instance()->LoadPictureLevelWhenReady(item->_asset);
            };
            // The worker makes the picture ready while the ad plays.
            GameManager::Instance()->PreparePictureLevel(_asset);
            // no ad services in this scene (tests, tools): the game goes on without ads
            if (AdsManager* ads = AdsManager::instance.Get())
                ads->ShowAdUnit(open, "slect_album", nullptr, false);
            else
                open();
            break;
        }
        case PaintingPictureState::ItemLockByAd:
            UnlockItemByAd();
            GameManager::Instance()->LoadPictureLevelWhenReady(_asset);
            break;
        case PaintingPictureState::ItemLockByProcess:
            engine::Log::Info("ItemPaintingLevel: picture " + std::to_string(_asset.Id) +
                              " unlocks by playing levels");
            break;
        case PaintingPictureState::None:
            break;
    }
}

// Without ad services nothing is unlocked. The reward callback stores a record with IsDone false,
// so the next lookup gives ItemUnlock instead of ItemLockByAd.
void ItemPaintingLevel::UnlockItemByAd() {
    // no ad services in this scene (tests, tools): the game goes on without ads
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) return;
    engine::Ref<ItemPaintingLevel> self(this);
    ads->ShowRewardVideo(
        [self] {
            // the item may be gone by the time this callback runs
            ItemPaintingLevel* item = self.Get();
            if (!item) return;
            if (DataUser* user = Profile())
                user->UnlockPaintingPicture(PaintingPicture(item->_asset.Id, false, 0));
            // The lock parts are hidden by hand rather than through RefreshData, so the outline
            // already on the image is kept and not requested again.
            Show(item->_lockObject, false);
            Show(item->_adsObject, false);
            Show(item->_levelPanelObject, false);
            if (engine::Text* t =
                    engine::ExpectAlive(item->_levelText, "ItemPaintingLevel._levelText"))
                t->gameObject()->SetActive(false);
            Show(item->_tickObject, false);
            Show(item->_lockScreenObject, false);
        },
        "");
}

void ItemPaintingLevel::OnShow() {
    RefreshData();
    PlayAnimationShowUp();
}

// Any running tween is killed first, since two tweens on one scale would fight over it. OutBack
// overshoots full size slightly before settling.
void ItemPaintingLevel::PlayAnimationShowUp() {
    engine::Transform* t = engine::ExpectAlive(_container, "ItemPaintingLevel._container");
    if (!t) return;
    engine::Tweens::Kill(t);
    t->set_localScale({0, 0, 0});
    engine::Tweens::DOScale(t, 1.f, 0.36f)->SetEase(engine::Ease::OutBack);
}

void ItemPaintingLevel::PlayAnimSelectButton() {
    engine::Transform* t = engine::ExpectAlive(_container, "ItemPaintingLevel._container");
    if (!t) return;
    engine::Tweens::Kill(t);
    // A killed tween leaves the scale wherever it was, so it is reset to full size; otherwise
    // quick taps would start the press from a half-shrunk card.
    t->set_localScale({1, 1, 1});
    engine::Ref<engine::Transform> ref(t);
    // The second tween is created only when the first completes, making a press of 0.15 s down and
    // 0.1 s back up.
    engine::Tweens::DOScale(t, 0.95f, 0.15f)->OnComplete([ref] {
        // the item may be gone while it shrinks
        if (engine::Transform* c = ref.Get())
            engine::Tweens::DOScale(c, 1.f, 0.1f)->SetEase(engine::Ease::OutBack);
    });
}

// Takes the handler off a button that outlives the item; the handler would do nothing by then, but
// it would stay in the button's list.
void ItemPaintingLevel::OnDestroy() {
    // the button may have gone first with the album's list
    if (engine::Button* b = bound_.Get()) b->onClick.RemoveListener(listener_);
}

}  // namespace game
