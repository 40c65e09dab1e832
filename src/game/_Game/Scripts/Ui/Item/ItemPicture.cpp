#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"

#include "engine/core/Log.h"

namespace game {

void ItemPicture::Init(engine::SpritePtr sprite) {
    sprite_ = std::move(sprite);
    if (auto* img = imgPicture.Get()) img->sprite = sprite_;
    if (auto* button = btnPicture.Get()) {
        engine::Ref<ItemPicture> self(this);
        listener_ = button->onClick.Subscribe([self] {
            if (auto* item = self.Get()) item->OnPictureClicked();
        });
    }
}

void ItemPicture::OnPictureClicked() {
    // The album's picture detail popup shows the picture enlarged; it is not part of this
    // build yet, so the thumbnail only says so.
    engine::Log::Info("ItemPicture: PopupPictureDetail is not available in this build");
}

}  // namespace game
