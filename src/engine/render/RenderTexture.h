#pragma once
// An offscreen target a camera draws into; its pixels can be read back as 8-bit RGB.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

class RenderTexture {
  public:
    // The stored pixels as they lie: another thread may turn it into the Image ReadPixels
    // gives while the texture is drawn into again. Taking one copies nothing (a 1024 x 1024
    // capture's 4 MB copy was 3 ms of its frame): it keeps the texture's surface, and the
    // next draw into the texture goes to a new one (UnshareBackend).
    class Snapshot {
      public:
        // Exactly ReadPixels() of the texture at the time of the copy.
        Image ToImage() const;
        // The size ToImage() gives.
        int width() const { return std::max(width_, 1); }
        int height() const { return std::max(height_, 1); }

      private:
        friend class RenderTexture;
        std::shared_ptr<void> surface_;  // one reference to the texture's surface; none when
                                         // it was never drawn (ReadPixels' transparent picture)
        int width_ = 0, height_ = 0;
    };

    RenderTexture(int width, int height);
    ~RenderTexture();
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels as last drawn (RGBA8, top-left origin, alpha 255 where opaque).
    Image ReadPixels() const;
    Snapshot CopyPixels() const;
    // Back-end storage (owned by the renderer); opaque to callers.
    void* backend() const { return backend_; }
    // Before the renderer draws into the backend: one that a snapshot still holds is replaced
    // by a new surface, holding the same pixels when `keepPixels` (a draw that does not clear
    // all of it), so that a snapshot never changes.
    void UnshareBackend(bool keepPixels);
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
