#pragma once
// ItemNativeAds: a native-ad entry of a list (level list, pen shop, album), laid out like the
// other entries: big icon, AdChoices mark, headline, advertiser and call-to-action. It shows
// its loading placeholder (`load`) until a NativeAdsLoadOnce fills it.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace game {

class ItemNativeAds : public engine::Component {
  public:
    engine::Ref<engine::UIImage> bigIcon;
    engine::Ref<engine::UIImage> smallIconChoice;
    engine::Ref<engine::Text> headline, advertiser, cta;
    // The icon's letter: the desktop has no ad images, so the icon is a tinted tile with the
    // headline's first letter.
    engine::Ref<engine::Text> iconLetter;
    bool isShowing = false;
    engine::Ref<engine::GameObject> load;
    // The filled content (icon, texts, button), hidden while the placeholder shows.
    engine::Ref<engine::GameObject> content;
    bool hasAd = false;

    // Shows or hides the entry; showing also sets hasAd and hides the placeholder.
    void SetActive(bool isActive);
    // Shows the entry without its placeholder when it has an ad.
    void CheckActive();
};

}  // namespace game
