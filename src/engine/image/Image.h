#pragma once
// Decoded pictures and views of pixel buffers, shared by the JPEG and PNG codecs.
//
// `Image` owns straight (not premultiplied) RGBA8 pixels, rows top to bottom, 4 bytes per
// pixel, no row padding. `PixelView` borrows someone else's buffer (a Cairo surface, a render
// texture) for the duration of one call and never keeps it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PixelFormat {
    RGB8,   // 3 bytes: R, G, B
    RGBA8,  // 4 bytes: R, G, B, A (straight alpha)
    BGRX8,  // 4 bytes: B, G, R, unused (Cairo's RGB24 on little-endian machines)
    BGRA8,  // 4 bytes: B, G, R, A (straight alpha)
};

constexpr int BytesPerPixel(PixelFormat f) {
    return f == PixelFormat::RGB8 ? 3 : 4;
}

struct PixelView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next, at least width * BytesPerPixel(format)
    PixelFormat format = PixelFormat::RGBA8;

    // Whether the fields describe a usable buffer (non-null, positive size, stride fits).
    bool IsValid() const;
};

// Upper bounds on decoded sizes, checked against the file header before any pixel memory is
// allocated, so a hostile or broken header cannot make the game allocate gigabytes.
struct ImageLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
};

class Image {
  public:
    Image() = default;
    // Filled with `fill`. Width and height must be positive (asserted).
    Image(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    // Takes over `rgba`, which must hold width * height * 4 bytes (asserted).
    Image(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    int Stride() const { return width_ * 4; }

    // (0, 0) is the top-left pixel; out-of-range coordinates are a programmer error (asserted).
    Color32 At(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);

    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Writable pixels; a span, so the size (and the image's invariant) cannot change.
    std::span<uint8_t> Pixels() { return pixels_; }
    // A view of this image's pixels, valid while the image is alive and not resized.
    PixelView View() const;

    bool operator==(const Image&) const = default;

  private:
    size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
