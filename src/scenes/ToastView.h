#pragma once
// ToastView: draws the platform's toast messages (IToast) in the window, on a canvas of its
// own above every screen: a dark rounded strip with white text at the bottom, just above the
// banner band, for as long as the toast service says the toast lasts (about 2 s), fading in
// and out. It never catches the pointer. A newer toast replaces the one shown.
// Lifetime: an object of the home scene. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace scenes {

class ToastView : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kCentreY = 520;  // canvas units from the bottom
    static constexpr int kSortingOrder = 1000;

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Text> label;

    // Builds the canvas, strip and label under a new root object.
    static ToastView* Create();
    // Opacity of a toast with `secondsLeft` of `duration`: fades in, holds, fades out.
    static float AlphaFor(double secondsLeft, double duration);
    void Update() override;
};

}  // namespace scenes
