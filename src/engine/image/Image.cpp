/*
 * Builds, checks and addresses pixel buffers. The constructors fill or assert a buffer of exactly
 * width * height * 4 bytes, and the pixel accessors and View depend on that size. The size and
 * range checks are asserts, so a build with NDEBUG runs without them.
 */
#include "engine/image/Image.h"

#include <cassert>

namespace engine {

// The row size is computed in 64 bits, so a huge width cannot overflow int and pass as fitting a
// small stride. A negative stride fails the same comparison.
bool PixelView::IsValid() const {
    return data != nullptr && width > 0 && height > 0 &&
           static_cast<int64_t>(stride) >= static_cast<int64_t>(width) * BytesPerPixel(format);
}

Image::Image(int width, int height, Color32 fill) : width_(width), height_(height) {
    assert(width > 0 && height > 0 && "Image needs a positive size; use Image() for no image");
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    assert(width > 0 && height > 0 &&
           pixels_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4 &&
           "Image pixels must hold width * height * 4 bytes of RGBA");
}

// Byte position of a pixel's red value: in an image 10 pixels wide, (3, 2) lies at (2 * 10 + 3) *
// 4 = 92.
size_t Image::Offset(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ &&
           "Image pixel out of range: check the coordinates against Width() and Height()");
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color32 Image::At(int x, int y) const {
    const uint8_t* p = pixels_.data() + Offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    uint8_t* p = pixels_.data() + Offset(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

PixelView Image::View() const {
    return {pixels_.data(), width_, height_, Stride(), PixelFormat::RGBA8};
}

}  // namespace engine
