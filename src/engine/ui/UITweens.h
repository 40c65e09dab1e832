#pragma once
// Tweens of interface and rendering values, on top of Tweens::ToOn: each holds its target by
// id and ends quietly when the target is destroyed. Colours are eased in RGBA.
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectTransform;
class UIImage;
class SpriteRenderer;
class Camera;

namespace Tweens {

TweenPtr DOFade(Graphic* g, float toAlpha, float duration);
TweenPtr DOColor(Graphic* g, Color to, float duration);
TweenPtr DOFade(CanvasGroup* g, float toAlpha, float duration);
TweenPtr DOAnchorPos(RectTransform* rt, Vec2 to, float duration);
TweenPtr DOAnchorPosX(RectTransform* rt, float to, float duration);
TweenPtr DOAnchorPosY(RectTransform* rt, float to, float duration);
TweenPtr DOSizeDelta(RectTransform* rt, Vec2 to, float duration);
TweenPtr DOFillAmount(UIImage* img, float to, float duration);
TweenPtr DOFade(SpriteRenderer* r, float toAlpha, float duration);
TweenPtr DOColor(SpriteRenderer* r, Color to, float duration);
TweenPtr DOOrthoSize(Camera* c, float to, float duration);

}  // namespace Tweens
}  // namespace engine
