// The SDL window on the dummy video driver, fed synthetic events.
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct PauseProbe : Component {
    int paused = 0, resumed = 0;
    void OnApplicationPause(bool p) override { (p ? paused : resumed)++; }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine_ = std::make_unique<Engine>();
        probe_ = GameObject::Create("probe")->AddComponent<PauseProbe>();
        engine_->Frame(0.016f);
        window_ = Window::Open({"test", 200, 400, false});
        ASSERT_TRUE(window_) << "the dummy video driver should open a window";
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
    }
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    PauseProbe* probe_ = nullptr;
};

TEST_F(WindowTest, FrameMatchesTheDrawableAndMouseBecomesThePointer) {
    EXPECT_EQ(Screen::width(), window_->frame().width());
    EXPECT_EQ(Screen::height(), window_->frame().height());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 100;
    window_->HandleEvent(e);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    float sy = static_cast<float>(Screen::height()) / 400.f;
    EXPECT_NEAR(Input::mousePosition().y, Screen::height() - 100 * sy, 1e-3);  // y flipped
    // A mouse event SDL made from a touch is ignored: the finger event already counted.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    window_->HandleEvent(e);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Only the first finger drives the pointer.
    SDL_Event f{};
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 7;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(WindowTest, BackKeysFocusAndCloseReachTheEngine) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    window_->HandleEvent(k);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::BackPressed());
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window_->HandleEvent(w);
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;  // already paused: no second call
    window_->HandleEvent(w);
    EXPECT_EQ(probe_->paused, 1);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    window_->HandleEvent(w);
    EXPECT_EQ(probe_->resumed, 1);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(engine_->isQuitting());
}

}  // namespace
}  // namespace engine
