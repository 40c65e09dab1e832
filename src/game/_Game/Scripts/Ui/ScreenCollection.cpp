/*
 * Makes a thumbnail for each collection entry that has a picture, and slides the body in and out
 * of view. OnInit parks the body off to the side, hooks up the back button and runs GenPictures,
 * which passes the stored entries to UpdatePictures one by one. OnShow and OnHide move that same
 * body through SlideX, so the latest request decides where it ends up.
 */
#include "game/_Game/Scripts/Ui/ScreenCollection.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Level/LevelController.h"
#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"

namespace game {
namespace {
constexpr float kSlideTime = 0.5f;
constexpr float kHiddenX = 2000;

engine::TweenPtr SlideX(engine::RectTransform* rect, float x) {
    // Stops a slide still under way, or reopening during a hide would leave two tweens driving the
    // same x.
    engine::Tweens::Kill(rect);
    return engine::Tweens::DOAnchorPosX(rect, x, kSlideTime);
}
}  // namespace

void ScreenCollection::OnInit() {
    // Hidden at once: the slide of OnHide is for leaving the screen, not for starting hidden.
    if (auto* body = engine::ExpectAlive(tfBodyContent, "ScreenCollection.tfBodyContent"))
        body->anchoredPosition.x = kHiddenX;
    ScreenBase::OnHide();
    if (auto* button = engine::ExpectAlive(btnBack, "ScreenCollection.btnBack")) {
        engine::Ref<ScreenCollection> self(this);
        backListener_ = button->onClick.Subscribe([self] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnBackClicked();
        });
    }
    // Must come before GenPictures: the first thumbnail takes the notice down again.
    SetEmptyVisible(true);
    GenPictures();
}

void ScreenCollection::OnBackClicked() {
    // Only the back button runs the callback; a direct OnHide skips it. It stays stored and runs
    // again on the next press.
    if (OnhideCallback) OnhideCallback();
    OnHide();
}

void ScreenCollection::SetEmptyVisible(bool visible) {
    if (auto* empty = engine::ExpectAlive(tfEmpty, "ScreenCollection.tfEmpty"))
        empty->gameObject()->SetActive(visible);
}

// Appends without clearing, so a second call would repeat every thumbnail.
void ScreenCollection::GenPictures() {
    DataUser* user =
        DataManager::HasInstance() ? DataManager::Instance()->GetData<DataUser>() : nullptr;
    if (!user) return;
    // A copy: making thumbnails must not depend on the list staying put.
    const std::vector<CollectionItem> items = user->GetCollection();
    for (const CollectionItem& item : items) UpdatePictures(item);
}

void ScreenCollection::UpdatePictures(const CollectionItem& item) {
    engine::SpritePtr sprite =
        LevelController::Instance()->GetSpriteCollection(item.modeType, item.index);
    if (!sprite) return;
    ItemPicture* thumb = engine::InstantiateAs<ItemPicture>(tfitemPicture, tfContainer.Get());
    if (!thumb) return;
    thumb->gameObject()->SetActive(true);
    thumb->Init(std::move(sprite));
    // Reached only once the thumbnail exists, so the count and the notice ignore skipped entries.
    ++pictures_;
    SetEmptyVisible(false);
}

void ScreenCollection::OnShow() {
    ScreenBase::OnShow();
    if (auto* body = engine::ExpectAlive(tfBodyContent, "ScreenCollection.tfBodyContent"))
        SlideX(body, 0);
}

void ScreenCollection::OnHide() {
    engine::RectTransform* body =
        engine::ExpectAlive(tfBodyContent, "ScreenCollection.tfBodyContent");
    // With no body there is no slide whose end could hide the screen, so it hides at once.
    if (!body) {
        ScreenBase::OnHide();
        return;
    }
    engine::Ref<ScreenCollection> self(this);
    // The completion names the base version; a plain OnHide() would start another slide instead of
    // hiding.
    SlideX(body, kHiddenX)->OnComplete([self] {
        // the screen may be gone by the time this callback runs
        if (auto* s = self.Get()) s->ScreenBase::OnHide();
    });
}

// Replaces any earlier callback; an empty function means none. Returns this for chaining.
ScreenCollection* ScreenCollection::SetCallbackOnHide(std::function<void()> onHideCollection) {
    OnhideCallback = std::move(onHideCollection);
    return this;
}

}  // namespace game
