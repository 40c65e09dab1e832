#pragma once
// An animated WebP built frame by frame through libwebp's animation encoder (libwebpmux), for
// pictures a player can share. Builds without the library still compile: Available() is false
// and every call fails (callers fall back to numbered PNG frames).
//
// Frames are straight RGBA8 images of the size given at construction, shown for 1 / fps s
// each; the animation loops forever. Lossy with the given quality (0..100); libwebp keeps
// frames that do not change as cheap sub-rectangles.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

class WebpAnimation {
  public:
    // Whether this build can encode animated WebP.
    static bool Available();

    WebpAnimation(int width, int height, int fps, float quality = 80.f);
    ~WebpAnimation();
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    // False when the frame has another size or the encoder refused it.
    [[nodiscard]] bool AddFrame(const Image& frame);
    // Assembles the animation and writes it; false (nothing written) on any failure.
    [[nodiscard]] bool Write(const std::string& path);
    int FrameCount() const { return frames_; }

    // A decoded frame and the time (ms from the start) at which it ends; the encoder merges
    // unchanged frames into one longer frame.
    struct Frame {
        Image image;
        int endMs = 0;
    };
    // Every frame of an animated WebP file, fully composed, as straight RGBA8; nullopt when the
    // file cannot be read or decoded (or the build has no WebP decoder).
    static std::optional<std::vector<Frame>> ReadFrames(const std::string& path);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_, fps_;
    float quality_;
    int frames_ = 0;
};

}  // namespace engine
