/*
 * Finds the portrait strip of an output, keeps the frame buffer and Screen at its size, and saves
 * the output with its bars as a PNG. The headless display is sized once, through the same
 * FitOutput.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/image/PngCodec.h"
#include "engine/window/Display.h"

namespace engine {

PortraitArea PortraitArea::Of(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // For 1920x1080 this is 607.5, rounded to 608, and the strip starts at x = 656.
    const int portraitW = static_cast<int>(std::lround(h * kAspect));
    if (w <= portraitW) return {0, 0, w, h};
    return {(w - portraitW) / 2, 0, portraitW, h};
}

void Display::FitOutput(int w, int h) {
    outputW_ = std::max(w, 1);
    outputH_ = std::max(h, 1);
    area_ = PortraitArea::Of(outputW_, outputH_);
    if (!frame_)
        frame_ = std::make_unique<FrameBuffer>(area_.width, area_.height);
    else if (frame_->width() != area_.width || frame_->height() != area_.height)
        frame_->Resize(area_.width, area_.height);
    Screen::SetSize(frame_->width(), frame_->height());
}

bool Display::SavePng(const std::string& path) const {
    if (area_.width == outputW_ && area_.height == outputH_) return frame_->SavePng(path);
    Image out(outputW_, outputH_, Color32(0, 0, 0, 255));
    const Image inner = frame_->ToImage();
    // Rows are copied one by one since the output's are longer; area_.x * 4 skips the left bar at
    // four bytes a pixel.
    for (int y = 0; y < inner.Height(); ++y)
        std::memcpy(out.Pixels().data() + ((area_.y + y) * out.Stride() + area_.x * 4),
                    inner.Pixels().data() + y * inner.Stride(), inner.Stride());
    return PngCodec::EncodeToFile(path, out.View());
}

HeadlessDisplay::HeadlessDisplay(int width, int height) {
    FitOutput(width, height);
}

}  // namespace engine
