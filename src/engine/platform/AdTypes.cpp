/*
 * Turns ad formats and errors into text, and ad view placements into canvas rectangles. A named
 * position is first resolved to a top-left corner in screen pixels, which then goes through the
 * corner-based function, the one place where scaling and the y flip happen.
 */
#include "engine/platform/AdTypes.h"

#include "engine/core/Screen.h"

namespace engine {

std::string_view AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Native:
            return "NATIVE";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "UNKNOWN";
}

std::string AdError::ToString() const {
    return "AdError(code=" + std::to_string(static_cast<int>(code)) + ", message=" + message + ")";
}

// Each axis has its own scale, so on a screen that is not 9:16 the view's proportions change. On a
// 540 x 960 screen both scales are 2: a 320 x 50 view at (110, 910) becomes x 220, y 1920 - 960 *
// 2 = 0, size 640 x 100.
Rect AdViewCanvasRectAt(float leftPx, float topPx, float widthPx, float heightPx) {
    float sx = 1080.f / static_cast<float>(Screen::width());
    float sy = 1920.f / static_cast<float>(Screen::height());
    // Screen pixels grow downwards from the top; the canvas grows upwards from the bottom.
    return {leftPx * sx, 1920.f - (topPx + heightPx) * sy, widthPx * sx, heightPx * sy};
}

Rect AdViewCanvasRect(AdViewPosition position, float widthPx, float heightPx) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float left = 0, top = 0;
    switch (position) {
        case AdViewPosition::TopLeft:
        case AdViewPosition::CenterLeft:
        case AdViewPosition::BottomLeft:
            left = 0;
            break;
        case AdViewPosition::TopCenter:
        case AdViewPosition::Centered:
        case AdViewPosition::BottomCenter:
            // A view wider than the screen gets a negative left and overhangs both sides equally.
            left = (w - widthPx) * 0.5f;
            break;
        case AdViewPosition::TopRight:
        case AdViewPosition::CenterRight:
        case AdViewPosition::BottomRight:
            left = w - widthPx;
            break;
    }
    switch (position) {
        case AdViewPosition::TopLeft:
        case AdViewPosition::TopCenter:
        case AdViewPosition::TopRight:
            top = 0;
            break;
        case AdViewPosition::CenterLeft:
        case AdViewPosition::Centered:
        case AdViewPosition::CenterRight:
            top = (h - heightPx) * 0.5f;
            break;
        case AdViewPosition::BottomLeft:
        case AdViewPosition::BottomCenter:
        case AdViewPosition::BottomRight:
            // Measured downwards, so a 50 pixel view on a 960 pixel screen starts at 910 and its
            // canvas y becomes 0.
            top = h - heightPx;
            break;
    }
    return AdViewCanvasRectAt(left, top, widthPx, heightPx);
}

}  // namespace engine
