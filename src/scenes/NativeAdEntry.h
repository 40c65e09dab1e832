#pragma once
// The native-ad entry of the lists (level list, pen shop): the slot frame with its "AD" mark,
// a "Loading ad..." placeholder, and the content an ItemNativeAds shows once its
// NativeAdsLoadOnce has an ad — icon tile, AdChoices mark, headline, advertiser and a
// call-to-action button that reports the click to the simulated network.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

engine::GameObject* NativeAdEntry(const std::string& name, engine::Transform* parent,
                                  engine::Vec2 size, float radius, engine::Vec2 markPosition);

}  // namespace scenes
