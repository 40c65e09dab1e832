// A toast the game asks for (here the ad manager's "Ads not ready yet!") is drawn in the
// window: at the bottom, fading in, held, gone after its two seconds; a newer toast replaces
// it; the strip never takes a tap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/services/ads/AdsManager.h"
#include "game/support/GameTestSupport.h"
#include "scenes/ToastView.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class Toasts : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        gametest::CreateMainCamera(8);  // white paper behind
        view = scenes::ToastView::Create();
        ads = engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // The strip's centre pixel in a rendered frame.
    engine::Color32 StripPixel() {
        engine::FrameBuffer frame(540, 960);
        renderer.Render(frame);
        const float scale = 540.f / 1080.f;
        return frame.PixelAt(270, 960 - static_cast<int>(scenes::ToastView::kCentreY * scale));
    }

    engine::Engine engine;
    engine::Platform platform;
    engine::SceneRenderer renderer;
    scenes::ToastView* view = nullptr;
    game::AdsManager* ads = nullptr;
};

TEST_F(Toasts, AToastShowsAtTheBottomFadesAndGoes) {
    engine.Run(2, kDt);
    EXPECT_FLOAT_EQ(view->group->alpha, 0);
    const engine::Color32 empty = StripPixel();

    ads->ShowRewardVideo([] {}, "");
    engine.Run(1, kDt);
    EXPECT_EQ(view->label->text(), "Ads not ready yet!");
    const float fadingIn = view->group->alpha;
    EXPECT_GT(fadingIn, 0);
    EXPECT_LT(fadingIn, 1) << "a toast fades in";
    engine.RunFor(0.5f, kDt);
    EXPECT_FLOAT_EQ(view->group->alpha, 1);
    const engine::Color32 shown = StripPixel();
    EXPECT_LT(shown.r + shown.g + shown.b, empty.r + empty.g + empty.b - 200)
        << "the dark strip is not drawn";
    EXPECT_FALSE(engine::EventSystem::RaycastAt({270, 260})) << "the toast catches the pointer";

    engine.RunFor(1.35f, kDt);
    EXPECT_GT(view->group->alpha, 0);
    EXPECT_LT(view->group->alpha, 1) << "a toast fades out";
    engine.RunFor(0.3f, kDt);
    EXPECT_FLOAT_EQ(view->group->alpha, 0);
    EXPECT_EQ(StripPixel(), empty);
}

TEST_F(Toasts, ANewerToastReplacesTheOneShown) {
    platform.toast().Show("first");
    engine.RunFor(1.f, kDt);
    platform.toast().Show("second");
    engine.RunFor(1.5f, kDt);
    EXPECT_EQ(view->label->text(), "second");
    EXPECT_GT(view->group->alpha, 0) << "the newer toast has its own two seconds";
}

}  // namespace
