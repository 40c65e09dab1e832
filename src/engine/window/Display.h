#pragma once
// Where the app's frames go: an SDL window (Window) or nothing but memory (HeadlessDisplay).
// The display owns the FrameBuffer the renderer draws into and keeps Screen::SetSize in step
// with it. Only the app knows which one runs.
#include <memory>

#include "engine/render/FrameBuffer.h"

namespace engine {

class Display {
  public:
    virtual ~Display() = default;
    // Feeds pending platform events to Input and the engine's lifecycle; false once the
    // user asked to close.
    virtual bool PumpEvents() = 0;
    // Shows the frame buffer's current pixels.
    virtual void Present() = 0;
    virtual bool headless() const = 0;
    FrameBuffer& frame() { return *frame_; }

  protected:
    std::unique_ptr<FrameBuffer> frame_;
};

// Draws into an image only; no events, no window. Sets the screen size once.
class HeadlessDisplay : public Display {
  public:
    HeadlessDisplay(int width, int height);
    bool PumpEvents() override { return true; }
    void Present() override {}
    bool headless() const override { return true; }
};

}  // namespace engine
