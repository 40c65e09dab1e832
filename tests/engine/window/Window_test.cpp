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

// Counts pause and resume calls separately, so a repeated notification shows up as a count above
// 1.
struct PauseProbe : Component {
    int paused = 0, resumed = 0;
    void OnApplicationPause(bool p) override { (p ? paused : resumed)++; }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the window opens, as SDL picks its video driver when video starts. The
        // last argument replaces a value that is already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine_ = std::make_unique<Engine>();
        probe_ = GameObject::Create("probe")->AddComponent<PauseProbe>();
        engine_->Frame(0.016f);
        window_ = Window::Open({"test", 200, 400, false});
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use window_
        // without checking it.
        ASSERT_TRUE(window_) << "the dummy video driver should open a window";
    }
    void TearDown() override {
        // The window goes before the engine, the reverse of the order in which they were made.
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
    // SDL gives mouse positions in window units, here 400 high, while Input uses frame pixels.
    // This is the number of pixels per unit.
    float sy = static_cast<float>(Screen::height()) / 400.f;
    EXPECT_NEAR(Input::mousePosition().y, Screen::height() - 100 * sy, 1e-3);  // y flipped
    // A mouse event SDL made from a touch is ignored: the finger event already counted.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    window_->HandleEvent(e);
    engine_->Frame(0.016f);
    // Still held although a button-up arrived, because that event carried the touch id.
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Only the first finger drives the pointer.
    SDL_Event f{};
    f.type = SDL_FINGERUP;
    // This finger never went down, so lifting it must not release the press the mouse is holding.
    f.tfinger.fingerId = 7;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// The right button is button 1 and never presses the pointer; a second finger is a further
// touch (for gestures) while the first keeps driving the pointer.
TEST_F(WindowTest, RightButtonAndFurtherFingersStayApartFromThePointer) {
    SDL_Event r{};
    r.type = SDL_MOUSEBUTTONDOWN;
    r.button.button = SDL_BUTTON_RIGHT;
    r.button.x = 20;
    r.button.y = 40;
    window_->HandleEvent(r);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A mouse button is not a touch, whichever button it is.
    EXPECT_EQ(Input::touchCount(), 0);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 60;
    m.motion.y = 40;
    window_->HandleEvent(m);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // The down state lasts for one frame, while the held state goes on until the button is
    // released.
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    const float sx = static_cast<float>(Screen::width()) / 200.f;
    EXPECT_NEAR(Input::mousePosition().x, 60 * sx, 1e-3) << "a right drag moves the pointer";
    r.type = SDL_MOUSEBUTTONUP;
    window_->HandleEvent(r);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 1;
    // Finger positions are fractions of the window from 0 to 1, unlike mouse positions, which are
    // in window units.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    window_->HandleEvent(f);
    // SDL events are reused here: only the id and x change, so the second finger keeps y = 0.5.
    // Both fingers land before the same frame, which must still count as a single press.
    f.tfinger.fingerId = 2;
    f.tfinger.x = 0.75f;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "one press, by the first finger";
    EXPECT_NEAR(Input::GetTouchPosition(0).x, Screen::width() * 0.25f, 1.f);
    EXPECT_NEAR(Input::GetTouchPosition(1).x, Screen::width() * 0.75f, 1.f);
    // fingerId is still 2, so it is the second finger that moves.
    f.type = SDL_FINGERMOTION;
    f.tfinger.x = 0.5f;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_NEAR(Input::GetTouchPosition(1).x, Screen::width() * 0.5f, 1.f);
    EXPECT_NEAR(Input::mousePosition().x, Screen::width() * 0.25f, 1.f) << "the pointer stays";
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 1;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);
    // Touches are numbered by place in the list, not by finger id: once finger 1 is gone, finger 2
    // moves from index 1 to 0.
    EXPECT_NEAR(Input::GetTouchPosition(0).x, Screen::width() * 0.5f, 1.f);
    f.tfinger.fingerId = 2;
    window_->HandleEvent(f);
    engine_->Frame(0.016f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouchPosition(0), (Vec2{})) << "out of range";
    // Clears the input state so that nothing fed here reaches the next test.
    Input::Reset();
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
    // Checked without running a frame: the pause call is made while the window handles the event.
    // Losing focus and being minimised count as one pause.
    EXPECT_EQ(probe_->paused, 1);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    window_->HandleEvent(w);
    EXPECT_EQ(probe_->resumed, 1);
    SDL_Event q{};
    q.type = SDL_QUIT;
    // This event goes through SDL's own queue, so PumpEvents itself is tested. It returns false
    // once the quit arrives, and the engine is told as well.
    SDL_PushEvent(&q);
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(engine_->isQuitting());
}

// A landscape window shows the portrait frame between bars: the frame is the strip's size,
// a click maps into the strip, a finger counts as touch, the wheel and Ctrl reach the input.
TEST(WideWindow, ThePortraitFrameSitsBetweenBarsAndThePointerMapsIntoIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Declared before the window, so it is destroyed after it, as in the fixture above.
    Engine engine;
    engine.Frame(0.016f);
    auto window = Window::Open({"wide", 1280, 720, false});
    ASSERT_TRUE(window);
    const PortraitArea a = window->area();
    EXPECT_EQ(a, PortraitArea::Of(window->outputWidth(), window->outputHeight()));
    // Being narrower than the output means there really are bars, without which the offset checked
    // below would prove nothing.
    EXPECT_LT(a.width, window->outputWidth());
    EXPECT_EQ(window->frame().width(), a.width);
    EXPECT_EQ(Screen::width(), a.width);
    // Output pixels per window unit, needed because mouse events use window units and the area is
    // measured in output pixels.
    const float sx = float(window->outputWidth()) / 1280.f,
                sy = float(window->outputHeight()) / 720.f;

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The middle of the window, which lies inside the strip, a quarter of the way down from the
    // top.
    e.button.x = 640;
    e.button.y = 180;
    window->HandleEvent(e);
    SDL_Event f{};
    f.type = SDL_MOUSEWHEEL;
    f.wheel.y = -2;
    window->HandleEvent(f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LCTRL;
    window->HandleEvent(k);
    engine.Frame(0.016f);
    EXPECT_EQ(Input::pointerKind(), PointerKind::Mouse);
    // Scaled to output pixels first, then moved left by the bar's width; a.x is in output pixels,
    // so the order matters.
    EXPECT_NEAR(Input::mousePosition().x, 640 * sx - a.x, 1e-3) << "the bar is not subtracted";
    EXPECT_NEAR(Input::mousePosition().y, a.height - 180 * sy, 1e-3);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), -2);
    EXPECT_TRUE(Input::ControlHeld());

    // A copy of the press with its type changed, so the button is released at the same place
    // before the finger comes down.
    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    window->HandleEvent(up);
    engine.Frame(0.016f);
    SDL_Event t{};
    t.type = SDL_FINGERDOWN;
    t.tfinger.fingerId = 3;
    t.tfinger.x = 0.5f;
    t.tfinger.y = 0.5f;
    window->HandleEvent(t);
    engine.Frame(0.016f);
    EXPECT_EQ(Input::pointerKind(), PointerKind::Touch);
    // The middle of the window is also the middle of the strip, so the finger lands at half the
    // strip's width.
    EXPECT_NEAR(Input::mousePosition().x, a.width * 0.5f, 1.f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0) << "the wheel lasts one frame";
    Input::Reset();
}

}  // namespace
}  // namespace engine
