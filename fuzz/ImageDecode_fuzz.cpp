// Fuzzes the two picture decoders that read outside files: the capture JPEG decoder (strict: a
// damaged capture must be refused, not shown half grey) and the PNG loader. The first byte
// picks the decoder (even: JPEG, odd: PNG); the rest is the file.
//
// Besides "no crash, no sanitizer report": an accepted picture has exactly the size its header
// claims, within the limits, and a buffer of width * height * 4 bytes; a header beyond the limits
// is refused before anything is decoded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include <turbojpeg.h>

#include "engine/image/JpegCodec.h"
#include "engine/image/PngCodec.h"
#include "fuzz/FuzzCheck.h"

namespace {

struct Size {
    int width = 0, height = 0;
};

[[noreturn]] void Fail(const char* codec, const std::string& what) {
    fuzz::Fail("image", std::string(codec) + ": " + what);
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The size TurboJPEG reads from the header alone (no decoding), as a second opinion on what
// the full decode accepted.
std::optional<Size> JpegHeaderSize(std::span<const uint8_t> b) {
    tjhandle handle = tjInitDecompress();
    if (!handle) return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const int rc = tjDecompressHeader3(handle, b.data(), static_cast<unsigned long>(b.size()),
                                       &width, &height, &subsampling, &colorspace);
    tjDestroy(handle);
    if (rc != 0) return std::nullopt;
    return Size{width, height};
}

void CheckImage(const char* codec, const engine::Image& image, std::optional<Size> header,
                const engine::ImageLimits& limits) {
    if (image.Width() <= 0 || image.Height() <= 0) Fail(codec, "accepted an empty picture");
    if (image.Width() > limits.maxWidth || image.Height() > limits.maxHeight)
        Fail(codec, "accepted a picture beyond the limits");
    if (image.Pixels().size() != size_t(image.Width()) * size_t(image.Height()) * 4)
        Fail(codec, "pixel buffer does not match the size");
    if (!header) Fail(codec, "accepted a file without a readable size in its header");
    if (header->width != image.Width() || header->height != image.Height())
        Fail(codec, "size " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                        " differs from the header's " + std::to_string(header->width) + "x" +
                        std::to_string(header->height));
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    // Small limits keep the fuzzer's decodes cheap and put the limit checks within its reach.
    const engine::ImageLimits limits{512, 512};
    if (data[0] & 1) {
        auto image = engine::PngCodec::Decode(bytes, "fuzz.png", limits);
        const bool headerOk = engine::PngCodec::HeaderProblem(bytes, limits).empty();
        if (image) {
            if (!headerOk) Fail("PNG", "accepted a file whose header was refused");
            CheckImage("PNG", *image,
                       Size{int(Be32(bytes.data() + 16)), int(Be32(bytes.data() + 20))}, limits);
        }
    } else {
        auto image = engine::JpegCodec::Decode(bytes, "fuzz.jpg", limits);
        if (image) CheckImage("JPEG", *image, JpegHeaderSize(bytes), limits);
    }
    return 0;
}
