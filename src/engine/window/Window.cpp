/*
 * Shows the engine's frames in an SDL window and turns SDL events into input, pause and quit
 * calls. Open creates the window and renderer and sizes the frame; after that PumpEvents drains
 * the event queue and Present uploads the frame and draws it between black bars. Pointer positions
 * go from window units to output pixels to frame pixels. Moves to and from the background on
 * phones are handled in an event filter, before they reach the queue.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Returning 0 drops the event, so it is not handled a second time from the queue; 1 lets it
// through.
int SDLCALL LifecycleFilter(void*, SDL_Event* e) {
    // Phones deliver these from their own thread and stop the process soon after: the pause
    // (and the save it triggers) has to happen before this returns.
    if (!Engine::Exists()) return 1;
    if (e->type == SDL_APP_WILLENTERBACKGROUND) {
        Engine::Instance().SetApplicationPaused(true);
        return 0;
    }
    if (e->type == SDL_APP_DIDENTERFOREGROUND) {
        Engine::Instance().SetApplicationPaused(false);
        return 0;
    }
    return 1;
}

// Leaves out untouched when the key is not mapped, so callers may read it only after a true
// result.
bool KeyOf(SDL_Keycode k, KeyCode& out) {
    switch (k) {
        case SDLK_ESCAPE:
            out = KeyCode::Escape;
            return true;
        case SDLK_AC_BACK:
            out = KeyCode::Back;
            return true;
        case SDLK_SPACE:
            out = KeyCode::Space;
            return true;
        case SDLK_RETURN:
            out = KeyCode::Return;
            return true;
        case SDLK_z:
            out = KeyCode::Z;
            return true;
        case SDLK_LCTRL:
            out = KeyCode::LeftControl;
            return true;
        case SDLK_RCTRL:
            out = KeyCode::RightControl;
            return true;
        case SDLK_F9:
            out = KeyCode::F9;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Returns null after logging the reason when no window can be had, undoing what was set up so far.
std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named in the environment is tried even without a display; an empty value counts as
    // unset.
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if ((!drv || !*drv) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log::Info("Window: no display (DISPLAY/WAYLAND_DISPLAY unset)");
        return nullptr;
    }
#endif
    // The first two hints stop SDL from making mouse events out of touches and the reverse, which
    // would feed one tap twice. The third makes Android's back button arrive as a key instead of
    // leaving the app. They are set before the video system starts so that they apply from the
    // beginning.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, o.vsync ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("Window: no video device: ") + SDL_GetError());
        return nullptr;
    }
    // With high DPI allowed, the output can have more pixels than the window has units, which is
    // why HandleEvent scales mouse positions.
    SDL_Window* w =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                         o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Warning(std::string("Window: cannot create a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Falls back step by step: accelerated, then whatever SDL offers, then software without vsync.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, flags);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Warning(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the Window owns both handles, and its destructor releases them.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->renderer_ = r;
    SDL_RendererInfo info{};
    // Asking for vsync does not guarantee it, so the renderer is asked what it really uses.
    if (SDL_GetRendererInfo(r, &info) == 0)
        win->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetEventFilter(LifecycleFilter, nullptr);
    // Creates the frame buffer, so it has to come before the log line that reads the frame's size.
    win->SyncSize();
    Log::Info("Window: " + std::to_string(win->frame_->width()) + "x" +
              std::to_string(win->frame_->height()) + " pixels, renderer " +
              (info.name ? info.name : "?") + (win->vsync_ ? ", vsync" : ""));
    return win;
}

// The filter goes first, so that no lifecycle event is handled during teardown. The texture
// belongs to the renderer and the renderer to the window, hence the order.
Window::~Window() {
    SDL_SetEventFilter(nullptr, nullptr);
    if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
    if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SyncSize() {
    int w = 0, h = 0;
    // Falls back to the window's size when the renderer cannot tell. FitOutput raises anything
    // below 1 to 1.
    if (SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &w, &h) != 0 || w <= 0 ||
        h <= 0)
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    FitOutput(w, h);
}

void Window::HandleEvent(const SDL_Event& e) {
    auto* win = static_cast<SDL_Window*>(window_);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    // Output pixels per window unit: an 800 pixel output in a 400 unit window gives 2.
    float sx = static_cast<float>(outputWidth()) / std::max(ww, 1);
    float sy = static_cast<float>(outputHeight()) / std::max(wh, 1);
    // Output pixels (top-left origin) -> frame pixels (bottom-left origin); the frame sits in
    // the portrait area between the bars.
    auto toFrame = [&](float x, float y) {
        // With a 1920x1080 output and the strip at x = 656, the output point (960, 270) becomes
        // (304, 810). Points on the bars are not clamped and fall outside the frame.
        return Vec2{x - area().x, static_cast<float>(area().y + frame_->height()) - y};
    };
    auto fromMouse = [&](int x, int y) { return toFrame(x * sx, y * sy); };
    auto fromFinger = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window, so the output size alone scales
        // them.
        return toFrame(x * outputWidth(), y * outputHeight());
    };
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that stem from a touch are skipped here as well, since the finger cases
            // already feed them.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::FeedPointerDown(fromMouse(e.button.x, e.button.y));
            else if (e.button.button == SDL_BUTTON_RIGHT)
                Input::FeedSecondaryDown(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::FeedPointerUp(fromMouse(e.button.x, e.button.y));
            else if (e.button.button == SDL_BUTTON_RIGHT)
                Input::FeedSecondaryUp(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::FeedPointerMove(fromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            // One finger drives the pointer; the others are further touches (for gestures)
            // until it lifts.
            const auto id = static_cast<long long>(e.tfinger.fingerId);
            if (!fingerDown_) {
                fingerDown_ = true;
                fingerId_ = id;
                Input::FeedPointerDown(fromFinger(e.tfinger.x, e.tfinger.y), PointerKind::Touch);
            } else {
                Input::FeedTouchDown(id, fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        }
        case SDL_FINGERMOTION: {
            const auto id = static_cast<long long>(e.tfinger.fingerId);
            if (fingerDown_ && id == fingerId_)
                Input::FeedPointerMove(fromFinger(e.tfinger.x, e.tfinger.y));
            else
                Input::FeedTouchMove(id, fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const auto id = static_cast<long long>(e.tfinger.fingerId);
            // When the pointer finger lifts, fingers still down stay plain touches; the next new
            // finger becomes the pointer.
            if (fingerDown_ && id == fingerId_) {
                fingerDown_ = false;
                Input::FeedPointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
            } else {
                Input::FeedTouchUp(id);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so it is negated to give both settings
            // the same meaning.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                Input::FeedScroll(static_cast<float>(
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_KEYDOWN: {
            KeyCode k;
            // Repeats of a held key are dropped, so one press feeds one key down.
            if (!e.key.repeat && KeyOf(e.key.keysym.sym, k)) Input::FeedKeyDown(k);
            break;
        }
        case SDL_KEYUP: {
            KeyCode k;
            if (KeyOf(e.key.keysym.sym, k)) Input::FeedKeyUp(k);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Minimising can bring both events, so the same pause state may be set twice in a
                // row.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (Engine::Exists()) Engine::Instance().SetApplicationPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (Engine::Exists()) Engine::Instance().SetApplicationPaused(false);
                    break;
                // One resize can bring both events; the second changes nothing, as FitOutput
                // resizes the frame only when its size differs.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    SyncSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // The request is not cleared here, so later calls keep returning false.
    if (closeRequested_ && Engine::Exists()) Engine::Instance().Quit();
    return !closeRequested_;
}

void Window::Present() {
    auto* r = static_cast<SDL_Renderer*>(renderer_);
    // The texture is kept between frames and remade only when the frame's size changes. If that
    // fails it stays null, and the next call tries again.
    if (!texture_ || texW_ != frame_->width() || texH_ != frame_->height()) {
        if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     frame_->width(), frame_->height());
        texW_ = frame_->width();
        texH_ = frame_->height();
        if (!texture_) {
            Log::Error(std::string("Window: cannot create the frame texture: ") + SDL_GetError());
            return;
        }
    }
    auto* tex = static_cast<SDL_Texture*>(texture_);
    SDL_UpdateTexture(tex, nullptr, frame_->data(), frame_->stride());
    // The whole output is cleared each time because nothing else paints the bars and the back
    // buffer's old content cannot be relied on after a present.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{area().x, area().y, area().width, area().height};
    SDL_RenderCopy(r, tex, nullptr, &dst);
    SDL_RenderPresent(r);
}

}  // namespace engine
