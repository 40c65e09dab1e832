#pragma once
// The desktop/phone window (SDL2): a resizable, high-DPI aware portrait window whose frame
// buffer is the drawable's portrait area in pixels (all of it, or a centred 9:16 strip between
// black bars when the window is wider), presented through an SDL texture with vsync. Pointer
// positions are mapped into that area; presses carry their PointerKind (mouse or finger).
// Input: the mouse on a desktop, the first finger on a touch screen (touch is not turned
// into mouse events, so a tap counts once); Escape -> KeyCode::Escape, the Android back key
// -> KeyCode::Back. Lifecycle: focus lost or minimised pauses the application, focus regained
// or restored resumes it; SDL_APP_WILLENTERBACKGROUND pauses from an event filter so that
// saving happens before the OS stops the process; closing calls Engine::Quit().
// Needs a live Engine while events are pumped. One window per process.
#include <memory>
#include <string>

#include "engine/window/Display.h"

union SDL_Event;

namespace engine {

inline constexpr const char* kGlProbeVariable = "COLORGAME_GL_PROBE";

struct WindowOptions {
    std::string title = "colorgame";
    int width = 540, height = 960;  // in screen points
    bool vsync = true;
    // Start this program once more with kGlProbeVariable set to learn whether OpenGL runs on
    // the CPU here (then the window presents without it); its main() must call ProbeGl().
    bool probeGl = false;
};

class Window : public Display {
  public:
    // Null (logged) when no video device can be opened; the caller goes headless then.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    // The program's entry when started with kGlProbeVariable set: prints the name of the
    // OpenGL renderer a window gets here and returns the exit code (Open asks it this way).
    static int ProbeGl();
    ~Window() override;

    bool PumpEvents() override;
    void Present() override;
    bool headless() const override { return false; }
    // Applies one event (exposed for tests that push synthetic events).
    void HandleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }
    bool vsyncActive() const { return vsync_; }

  private:
    Window() = default;
    void SyncSize();

    void* window_ = nullptr;    // SDL_Window*
    void* renderer_ = nullptr;  // SDL_Renderer*
    void* texture_ = nullptr;   // SDL_Texture*
    int texW_ = 0, texH_ = 0;
    long long fingerId_ = -1;
    bool fingerDown_ = false;
    bool closeRequested_ = false;
    bool vsync_ = false;
};

}  // namespace engine
