/*
 * Converts between pixel buffers and JPEG bytes through TurboJPEG. Encode validates the view,
 * compresses into a buffer allocated by the library and copies that into a vector. Decode checks
 * the start marker, then the header's size against the limits, and only then allocates pixels and
 * decompresses. The file variants add reading and writing around these two, and failures are
 * logged before std::nullopt or false is returned.
 */
#include "engine/image/JpegCodec.h"

#include <turbojpeg.h>

#include <cassert>
#include <cstring>
#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Lets unique_ptr destroy the handle on each return path, early failures included; it is not
// invoked for a null handle.
struct HandleDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

int ToTjFormat(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGB8:
            return TJPF_RGB;
        // The fourth byte is ignored either way; X formats tell libjpeg-turbo so.
        case PixelFormat::RGBA8:
            return TJPF_RGBX;
        case PixelFormat::BGRX8:
            return TJPF_BGRX;
        case PixelFormat::BGRA8:
            return TJPF_BGRX;
    }
    // Reached only by a value outside the enum.
    return TJPF_RGB;
}

// Logs and yields the empty result in one expression, so each refusal while decoding is a single
// return.
std::optional<Image> DecodeFailure(const std::string& name, const std::string& reason) {
    Log::Error("Cannot decode JPEG " + name + ": " + reason);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> JpegCodec::Encode(const PixelView& pixels, int quality) {
    assert(quality >= 1 && quality <= 100 && "JPEG quality must be in 1..100");
    if (!pixels.IsValid()) {
        Log::Error("Cannot encode JPEG: invalid pixel buffer (" + std::to_string(pixels.width) +
                   "x" + std::to_string(pixels.height) + ", stride " +
                   std::to_string(pixels.stride) + ")");
        return std::nullopt;
    }
    Handle handle(tjInitCompress());
    if (!handle) {
        // There is no handle to hold the error, so null asks the library for its global error
        // text.
        Log::Error(std::string("Cannot encode JPEG: ") + tjGetErrorStr2(nullptr));
        return std::nullopt;
    }
    // A null buffer with size zero makes TurboJPEG allocate the output itself, which is why it has
    // to be released with tjFree.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The quality is clamped as well as asserted because the assert is gone in NDEBUG builds:
    // there 150 is encoded as 100 and 0 as 1.
    int rc = tjCompress2(handle.get(), pixels.data, pixels.width, pixels.stride, pixels.height,
                         ToTjFormat(pixels.format), &out, &outSize, TJSAMP_420,
                         quality < 1 ? 1 : (quality > 100 ? 100 : quality), 0);
    if (rc != 0) {
        Log::Error(std::string("Cannot encode JPEG: ") + tjGetErrorStr2(handle.get()));
        // A failed compression may already have allocated the buffer; tjFree also accepts null.
        tjFree(out);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(out, out + outSize);
    tjFree(out);
    return bytes;
}

bool JpegCodec::EncodeToFile(const std::string& path, const PixelView& pixels, int quality) {
    auto bytes = Encode(pixels, quality);
    if (!bytes) {
        // Encode has logged the reason but does not know the path, so this second line names the
        // file.
        Log::Error("JPEG " + path + " not written: encoding failed");
        return false;
    }
    if (!FileSystem::WriteFileAtomic(path, bytes->data(), bytes->size())) {
        Log::Error("JPEG " + path + " not written: the file could not be replaced");
        return false;
    }
    return true;
}

std::optional<Image> JpegCodec::Decode(std::span<const uint8_t> bytes, const std::string& name,
                                       ImageLimits limits) {
    if (bytes.empty()) return DecodeFailure(name, "the file is empty");
    // SOI followed by the start of another marker; anything else is not JPEG at all.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        return DecodeFailure(name, "not JPEG data (no start-of-image marker)");
    }
    Handle handle(tjInitDecompress());
    if (!handle) return DecodeFailure(name, tjGetErrorStr2(nullptr));

    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    // Only the header is parsed here, which gives the size without decoding pixels.
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsamp,
                            &colorspace) != 0) {
        return DecodeFailure(name, std::string("bad header: ") + tjGetErrorStr2(handle.get()));
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // TurboJPEG reports a header cut before the frame (or a tables-only stream) as success
    // with a size of zero.
    if (width <= 0 || height <= 0) {
        return DecodeFailure(name, "bad header: no image frame (truncated or tables-only data)");
    }
    if (width > limits.maxWidth || height > limits.maxHeight) {
        return DecodeFailure(name, "header size " + size + " exceeds the limit of " +
                                       std::to_string(limits.maxWidth) + "x" +
                                       std::to_string(limits.maxHeight));
    }

    // The limits were checked above, so with the default ones this is at most 8192 * 8192 * 4
    // bytes, or 256 MiB.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // STOPONWARNING turns libjpeg's silent repairs (a fake end marker after a truncation, a
    // corrupt entropy segment) into failures; LIMITSCANS refuses progressive files built to
    // burn CPU with thousands of scans.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // The pitch of width * 4 matches Image, which has no row padding. JPEG has no alpha, and
    // TJPF_RGBA makes the library fill that byte with 255.
    int rc = tjDecompress2(handle.get(), bytes.data(), bytes.size(), rgba.data(), width, width * 4,
                           height, TJPF_RGBA, flags);
    if (rc != 0) {
        // Under TJFLAG_STOPONWARNING a mere warning also gives a nonzero result. The error code
        // tells the two apart for the log text only; the picture is given up either way.
        const bool warning = tjGetErrorCode(handle.get()) == TJERR_WARNING;
        return DecodeFailure(name, std::string(warning ? "damaged data: " : "decode error: ") +
                                       tjGetErrorStr2(handle.get()));
    }
    return Image(width, height, std::move(rgba));
}

std::optional<Image> JpegCodec::DecodeFile(const std::string& path, ImageLimits limits) {
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) return DecodeFailure(path, "the file cannot be read");
    return Decode(*bytes, path, limits);
}

}  // namespace engine
