#pragma once
// Where the app's frames go: an SDL window (Window) or nothing but memory (HeadlessDisplay).
// The display owns the FrameBuffer the renderer draws into and keeps Screen::SetSize in step
// with it. Only the app knows which one runs.
#include <memory>
#include <string>

#include "engine/render/FrameBuffer.h"

namespace engine {

// The part of a w x h output that the game draws into. Portrait is the design: an output
// wider than 9:16 gets a centred portrait strip with bars left and right; a taller one is used
// whole. x, y from the top-left.
struct PortraitArea {
    int x = 0, y = 0, width = 0, height = 0;
    static constexpr float kAspect = 9.f / 16.f;
    static PortraitArea Of(int outputWidth, int outputHeight);
    bool operator==(const PortraitArea&) const = default;
};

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
    // Where the frame sits in the whole output (bars around it stay black).
    const PortraitArea& area() const { return area_; }
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // A PNG of the whole output as the player sees it: the frame inside its bars.
    [[nodiscard]] bool SavePng(const std::string& path) const;

  protected:
    // Sizes the frame (and the Screen) to the portrait area of an output of w x h pixels.
    void FitOutput(int w, int h);

    std::unique_ptr<FrameBuffer> frame_;
    PortraitArea area_;
    int outputW_ = 0, outputH_ = 0;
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
