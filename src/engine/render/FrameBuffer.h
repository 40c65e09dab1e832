#pragma once
// The picture the renderer draws a frame into: BGRX8 pixels (Cairo RGB24), top-left origin,
// on 64-byte aligned memory with a 64-byte multiple stride so that the window's texture
// upload is a fast copy. Owned by the app (window or headless run); resizing drops the
// previous pixels.
#include <cstdint>
#include <string>

#include "engine/image/Image.h"

namespace engine {

class FrameBuffer {
  public:
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const;
    const uint8_t* data() const;
    PixelView View() const;
    Color32 PixelAt(int x, int y) const;  // (0, 0) top-left; opaque
    Image ToImage() const;                // RGBA8, alpha 255
    [[nodiscard]] bool SavePng(const std::string& path) const;
    // The back end's surface (cairo_surface_t*); engine-internal.
    void* surface() const { return surface_; }

  private:
    int width_ = 0, height_ = 0;
    void* surface_ = nullptr;
};

}  // namespace engine
