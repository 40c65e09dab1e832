#pragma once
// An offscreen target a camera draws into; its pixels can be read back as 8-bit RGB.
#include <memory>
#include <optional>

#include "engine/image/Image.h"

namespace engine {

class RenderTexture {
  public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels as last drawn (RGBA8, top-left origin, alpha 255 where opaque).
    Image ReadPixels() const;
    // Back-end storage (owned by the renderer); opaque to callers.
    void* backend() const { return backend_; }
    void set_backend(void* b, void (*deleter)(void*)) {
        if (backend_ && deleter_) deleter_(backend_);
        backend_ = b;
        deleter_ = deleter;
    }

  private:
    int width_, height_;
    void* backend_ = nullptr;
    void (*deleter_)(void*) = nullptr;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
