/*
 * Runs interface tweens frame by frame, checking that they arrive at their end values and that
 * destroying a target in mid-tween does no harm.
 */
#include "engine/ui/UITweens.h"

#include "UiTestSupport.h"

namespace engine::test {
namespace {

TEST_F(UiFixture, InterfaceTweensReachTheirEndAndStopWithTheirTarget) {
    UIImage* img = Box("img", {540, 960}, {100, 100}, Color(1, 0, 0, 1));
    auto* rt = static_cast<RectTransform*>(img->transform());
    Tweens::DOFade(img, 0.f, 0.5f);
    Tweens::DOAnchorPos(rt, {100, 200}, 0.5f);
    Tweens::DOColor(img, Color(0, 0, 1, 1), 0.5f);
    // Half a second is 30 frames; the other ten are margin.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_NEAR(rt->anchoredPosition.x, 100, 1e-3);
    EXPECT_NEAR(img->color.b, 1, 1e-3);
    EXPECT_NEAR(img->color.r, 0, 1e-3);
    UIImage* gone = Box("gone", {0, 0}, {10, 10}, Color::White());
    Tweens::DOFillAmount(gone, 0.f, 1.f);
    Frame();
    Destroy(gone->gameObject());
    // Runs past the tween's full second, or 60 frames.
    for (int i = 0; i < 80; ++i) Frame();  // must not touch the destroyed image
    SUCCEED();
}

}  // namespace
}  // namespace engine::test
