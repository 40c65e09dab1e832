/*
 * Encodes equally sized RGBA images into an animated WebP and decodes such files back into frames.
 * The constructor prepares the encoder, AddFrame hands it one image at a start time derived from
 * the frame count, and Write closes the timeline, assembles the file and saves it. A failed setup
 * leaves the encoder null, which AddFrame and Write turn into false. Without the library a second
 * set of definitions takes over, and its calls just report failure.
 */
#include "engine/image/WebpAnimation.h"

#include <cstdio>

#include "engine/core/Log.h"

#if COLORGAME_HAS_WEBP
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <fstream>
#include <iterator>
#endif

namespace engine {

#if COLORGAME_HAS_WEBP

struct WebpAnimation::Impl {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config{};
    ~Impl() {
        if (encoder) WebPAnimEncoderDelete(encoder);
    }
};

bool WebpAnimation::Available() {
    return true;
}

// A zero or negative fps becomes 20, so the timestamp divisions cannot divide by zero.
WebpAnimation::WebpAnimation(int width, int height, int fps, float quality)
    : impl_(std::make_unique<Impl>()),
      width_(width),
      height_(height),
      fps_(fps > 0 ? fps : 20),
      quality_(quality) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&impl_->config)) return;
    options.anim_params.loop_count = 0;
    options.allow_mixed = 0;
    impl_->config.quality = quality_;
    impl_->config.method = 4;
    impl_->encoder = WebPAnimEncoderNew(width_, height_, &options);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
WebpAnimation::~WebpAnimation() = default;

bool WebpAnimation::AddFrame(const Image& frame) {
    if (!impl_->encoder || frame.Width() != width_ || frame.Height() != height_) return false;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    // Keeps the import in ARGB; a YUV picture would lose colour detail and have to be converted
    // back by the animation encoder.
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    bool ok = WebPPictureImportRGBA(&picture, frame.Pixels().data(), frame.Stride()) != 0;
    // Computed from the count rather than summed, so rounding does not build up: at 30 fps the
    // frames start at 0, 33, 66 and 100 ms.
    const int timestamp = frames_ * 1000 / fps_;
    ok = ok && WebPAnimEncoderAdd(impl_->encoder, &picture, timestamp, &impl_->config) != 0;
    if (!ok) Log::Error(std::string("WebpAnimation: ") + WebPAnimEncoderGetError(impl_->encoder));
    WebPPictureFree(&picture);
    // Only accepted frames count, so the next frame reuses the timestamp of a refused one.
    if (ok) ++frames_;
    return ok;
}

bool WebpAnimation::Write(const std::string& path) {
    if (!impl_->encoder || frames_ == 0) return false;
    // The end timestamp gives the last frame its duration.
    if (!WebPAnimEncoderAdd(impl_->encoder, nullptr, frames_ * 1000 / fps_, nullptr)) return false;
    WebPData data;
    WebPDataInit(&data);
    bool ok = WebPAnimEncoderAssemble(impl_->encoder, &data) != 0;
    if (ok) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ok = f && std::fwrite(data.bytes, 1, data.size, f) == data.size;
        // Closing flushes buffered bytes and can fail too; it stands left of && so that the file
        // is closed even after a short write.
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) std::remove(path.c_str());
    }
    WebPDataClear(&data);
    if (!ok) Log::Error("WebpAnimation: cannot write " + path);
    return ok;
}

std::optional<std::vector<WebpAnimation::Frame>> WebpAnimation::ReadFrames(
    const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Only borrows the bytes, so the vector has to outlive the decoder.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return std::nullopt;
    WebPAnimInfo info;
    std::optional<std::vector<Frame>> frames;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        frames.emplace();
        const size_t size = size_t{info.canvas_width} * info.canvas_height * 4;
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* pixels = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
                // One bad frame discards those already read; break rather than return, so that the
                // decoder is still deleted.
                frames.reset();
                break;
            }
            // The decoder owns the pixel buffer and reuses it for the next frame, hence the copy.
            frames->push_back(
                {Image(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height),
                       std::vector<uint8_t>(pixels, pixels + size)),
                 timestamp});
        }
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

#else

struct WebpAnimation::Impl {};

std::optional<std::vector<WebpAnimation::Frame>> WebpAnimation::ReadFrames(const std::string&) {
    return std::nullopt;
}

bool WebpAnimation::Available() {
    return false;
}
WebpAnimation::WebpAnimation(int width, int height, int fps, float quality)
    : width_(width), height_(height), fps_(fps), quality_(quality) {}
WebpAnimation::~WebpAnimation() = default;
bool WebpAnimation::AddFrame(const Image&) {
    return false;
}
bool WebpAnimation::Write(const std::string&) {
    return false;
}

#endif

}  // namespace engine
