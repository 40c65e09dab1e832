#pragma once
// ScreenCollection: the finished pictures of the levels the user profile lists in its
// collection, as a grid of thumbnails (ItemPicture). The thumbnails are made once at
// initialisation from the collection stored then; UpdatePictures appends one more. An entry
// whose level has no picture (no catalogue for the mode, or the mode's last level) makes no
// thumbnail; while there is none the empty notice shows.
//
// Shown, the body slides in from the right; back runs the stored callback and slides it out,
// and the screen turns invisible only when the slide ends. Nothing in the game opens it.
// Lifetime: a screen of the home scene, registered with the UI manager. Main thread only.
#include <functional>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/CollectionItem.h"
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ScreenCollection : public ScreenBase {
  public:
    engine::Ref<engine::Button> btnBack;
    // The thumbnail template: instantiating it yields an object with an ItemPicture.
    engine::Prefab tfitemPicture;
    engine::Ref<engine::Transform> tfContainer;
    engine::Ref<engine::RectTransform> tfBodyContent;
    engine::Ref<engine::Transform> tfEmpty;
    std::function<void()> OnhideCallback;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void GenPictures();
    void UpdatePictures(const CollectionItem& item);
    ScreenCollection* SetCallbackOnHide(std::function<void()> onHideCollection);
    void OnBackClicked();
    // Thumbnails made so far.
    int PictureCount() const { return pictures_; }

  private:
    void SetEmptyVisible(bool visible);
    engine::Subscription backListener_;
    int pictures_ = 0;
};

}  // namespace game
