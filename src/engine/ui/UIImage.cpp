/*
 * Sizes an image's rectangle to its sprite, or does nothing when either the RectTransform or
 * sprite is missing.
 */
#include "engine/ui/UIImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void UIImage::SetNativeSize() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !sprite) return;
    rt->SetSizeWithCurrentAnchors(true, sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(false, sprite->rect.height);
}

}  // namespace engine
