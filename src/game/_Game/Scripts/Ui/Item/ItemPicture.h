#pragma once
// One thumbnail of the collection: a finished picture on a button. Tapping it opens the
// picture enlarged in the album's picture detail popup. Lives as long as the collection.
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

namespace game {

class ItemPicture : public engine::Component {
  public:
    engine::Ref<engine::UIImage> imgPicture;
    engine::Ref<engine::Button> btnPicture;

    void Init(engine::SpritePtr sprite);
    void OnPictureClicked();

  private:
    engine::SpritePtr sprite_;
    engine::Subscription listener_;
};

}  // namespace game
