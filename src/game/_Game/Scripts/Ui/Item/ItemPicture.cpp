/*
 * Shows one picture on a button and, on a tap, passes the same sprite to the shared detail popup.
 * Init has to run first, because it stores the sprite that the tap hands over and subscribes the
 * handler.
 */
#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"

namespace game {

void ItemPicture::Init(engine::SpritePtr sprite) {
    sprite_ = std::move(sprite);
    // Reads the member, because the parameter has just been moved from.
    if (auto* img = engine::ExpectAlive(imgPicture, "ItemPicture.imgPicture"))
        img->sprite = sprite_;
    if (auto* button = engine::ExpectAlive(btnPicture, "ItemPicture.btnPicture")) {
        engine::Ref<ItemPicture> self(this);
        listener_ = button->onClick.Subscribe([self] {
            // the item may be gone by the time the tap arrives
            if (auto* item = self.Get()) item->OnPictureClicked();
        });
    }
}

void ItemPicture::OnPictureClicked() {
    UIManager* ui = UIManager::Instance();
    PopupPictureDetail* detail = ui ? ui->GetPopup<PopupPictureDetail>() : nullptr;
    if (!detail) {
        engine::Log::Info("ItemPicture: PopupPictureDetail is not available in this build");
        return;
    }
    // The sprite goes in before OnShow, so the popup does not open on the picture of an earlier
    // tap.
    if (auto* img = engine::ExpectAlive(detail->imgCharacter, "PopupPictureDetail.imgCharacter"))
        img->sprite = sprite_;
    detail->OnShow();
}

}  // namespace game
