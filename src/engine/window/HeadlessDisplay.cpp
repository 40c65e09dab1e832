#include "engine/core/Screen.h"
#include "engine/window/Display.h"

namespace engine {

HeadlessDisplay::HeadlessDisplay(int width, int height) {
    frame_ = std::make_unique<FrameBuffer>(width, height);
    Screen::SetSize(frame_->width(), frame_->height());
}

}  // namespace engine
