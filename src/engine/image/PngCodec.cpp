/*
 * Reads and writes PNG through Cairo, converting between straight-alpha bytes and Cairo's
 * premultiplied 32-bit pixels. Decode lets HeaderProblem check signature, size and chunk lengths
 * before Cairo sees the data, then streams the bytes through ReadChunk, redraws unusual layouts as
 * ARGB32 and undoes the premultiplication. Encode runs the other way and gathers Cairo's output
 * through AppendChunk. Failures are logged before std::nullopt or false is returned.
 */
#include "engine/image/PngCodec.h"

#include <cairo.h>

#include <cstring>
#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the IHDR chunk: length, type, width, height, 5 more fields, CRC.
constexpr size_t kMinHeaderBytes = 8 + 4 + 4 + 13 + 4;

// Cairo reports a failed creation with an error surface instead of null, and destroying such a
// surface is allowed, so failures need no special case.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Assembled byte by byte, so neither the machine's byte order nor alignment matters: 00 00 01 00
// gives 256. Widening to uint32_t first keeps a high top byte out of the sign bit of int.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The unread rest of the input; ReadChunk moves both fields together. The bytes are borrowed and
// must outlive the stream read.
struct ReadCursor {
    const uint8_t* data;
    size_t left;
};

// Delivers exactly `length` bytes or fails. A truncated file therefore ends in a read error, which
// Decode sees as the status of the surface.
cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    if (length > c->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, c->data, length);
    c->data += length;
    c->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo calls this with successive pieces of the file; `closure` is the vector that Encode passes
// in.
cairo_status_t AppendChunk(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<uint8_t>*>(closure)->insert(
        static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::optional<Image> DecodeFailure(const std::string& name, const std::string& reason) {
    Log::Error("Cannot decode PNG " + name + ": " + reason);
    return std::nullopt;
}

// Divides by alpha with rounding: c 64 at a 128 gives (16320 + 64) / 128 = 128. `a` must not be
// zero. The clamp matters when c exceeds a, which proper premultiplied data does not contain: c
// 200 at a 100 would give 510.
uint8_t Unpremultiply(uint32_t c, uint32_t a) {
    uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// Scales by alpha with rounding: c 128 at a 128 gives 16511 / 255 = 64. Low alpha loses detail for
// good: c 100 at a 1 becomes 0.
uint8_t Premultiply(uint32_t c, uint32_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

}  // namespace

// Returns the reason for refusing the data, or an empty string when it passes. The order matters,
// since each check relies on the ones before it for the bytes it reads.
std::string PngCodec::HeaderProblem(std::span<const uint8_t> bytes, ImageLimits limits) {
    if (bytes.empty()) return "the file is empty";
    // At least 33 bytes are required, enough for the signature and the whole IHDR chunk, so the
    // fixed offsets read below stay in range.
    if (bytes.size() < kMinHeaderBytes || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return "not PNG data (no PNG signature)";
    // After the 8 signature bytes come the chunk's length at 8, its type at 12, the width at 16
    // and the height at 20.
    if (ReadBigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return "bad header: the IHDR chunk does not come first";
    const uint32_t width = ReadBigEndian32(bytes.data() + 16);
    const uint32_t height = ReadBigEndian32(bytes.data() + 20);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return "header size " + size + " is empty";
    // Compared as unsigned, so a claimed size above the int range is refused here and the later
    // casts to int cannot turn negative.
    if (width > static_cast<uint32_t>(limits.maxWidth) ||
        height > static_cast<uint32_t>(limits.maxHeight)) {
        return "header size " + size + " exceeds the limit of " + std::to_string(limits.maxWidth) +
               "x" + std::to_string(limits.maxHeight);
    }
    // libpng allocates a chunk's claimed length before reading it: a few bytes claiming 2 GB
    // would allocate 2 GB. No chunk of a real file claims more than the file holds.
    for (size_t pos = 8; pos + 8 <= bytes.size();) {
        const uint32_t length = ReadBigEndian32(bytes.data() + pos);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4);
        // The loop condition keeps pos + 8 within the file, so the subtraction cannot wrap. In a
        // file of 100 bytes, a chunk at 33 may claim up to 59.
        if (length > bytes.size() - pos - 8)
            return "PNG chunk \"" + type + "\" claims " + std::to_string(length) +
                   " bytes, more than the file holds";
        // Whatever follows IEND is not part of the image, so it is not checked.
        if (type == "IEND") break;
        // The 12 covers the length, type and CRC fields: IHDR at 8 with 13 data bytes puts the
        // next chunk at 33.
        pos += 12 + size_t{length};
    }
    return {};
}

std::optional<Image> PngCodec::Decode(std::span<const uint8_t> bytes, const std::string& name,
                                      ImageLimits limits) {
    if (std::string why = HeaderProblem(bytes, limits); !why.empty())
        return DecodeFailure(name, why);
    // Read again from the checked header, to size the conversion surface and to compare with what
    // Cairo delivers.
    const uint32_t width = ReadBigEndian32(bytes.data() + 16);
    const uint32_t height = ReadBigEndian32(bytes.data() + 20);

    ReadCursor cursor{bytes.data(), bytes.size()};
    Surface surface(cairo_image_surface_create_from_png_stream(ReadChunk, &cursor));
    if (cairo_status_t st = cairo_surface_status(surface.get()); st != CAIRO_STATUS_SUCCESS) {
        return DecodeFailure(name, cairo_status_to_string(st));
    }
    cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Cairo may hand out other layouts (e.g. for 16-bit files); draw them into ARGB32.
        Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                static_cast<int>(height)));
        cairo_t* cr = cairo_create(argb.get());
        cairo_set_source_surface(cr, surface.get(), 0, 0);
        // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        // A Cairo context keeps its first error, so one check covers the creation and all drawing
        // calls above. It has to be read before the context is destroyed.
        cairo_status_t st = cairo_status(cr);
        cairo_destroy(cr);
        if (st != CAIRO_STATUS_SUCCESS) return DecodeFailure(name, cairo_status_to_string(st));
        surface = std::move(argb);
        format = CAIRO_FORMAT_ARGB32;
    }
    // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
    // arrived there.
    cairo_surface_flush(surface.get());
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const uint8_t* src = cairo_image_surface_get_data(surface.get());
    if (!src || w != static_cast<int>(width) || h != static_cast<int>(height)) {
        return DecodeFailure(name, "decoder returned no pixels");
    }

    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The top byte of an RGB24 pixel is undefined, so alpha is taken as 255 instead of being read.
    const bool opaque = format == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t p = row[x];  // native-endian 0xAARRGGBB, premultiplied
            const uint32_t a = opaque ? 255 : p >> 24;
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Opaque pixels need no division, and zero alpha must not reach Unpremultiply, which
            // divides by it. For example 0x80400000 has a 128 and r 64, and is stored as 128, 0,
            // 0, 128.
            if (a == 255) {
                out[0] = static_cast<uint8_t>(r), out[1] = static_cast<uint8_t>(g);
                out[2] = static_cast<uint8_t>(b);
            } else if (a == 0) {
                out[0] = out[1] = out[2] = 0;
            } else {
                out[0] = Unpremultiply(r, a), out[1] = Unpremultiply(g, a);
                out[2] = Unpremultiply(b, a);
            }
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return Image(w, h, std::move(rgba));
}

std::optional<Image> PngCodec::DecodeFile(const std::string& path, ImageLimits limits) {
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) return DecodeFailure(path, "the file cannot be read");
    return Decode(*bytes, path, limits);
}

std::optional<std::vector<uint8_t>> PngCodec::Encode(const PixelView& pixels) {
    if (!pixels.IsValid()) {
        Log::Error("Cannot encode PNG: invalid pixel buffer (" + std::to_string(pixels.width) +
                   "x" + std::to_string(pixels.height) + ", stride " +
                   std::to_string(pixels.stride) + ")");
        return std::nullopt;
    }
    // Formats without alpha use RGB24, which Cairo writes as a PNG without an alpha channel.
    const bool opaque = pixels.format == PixelFormat::RGB8 || pixels.format == PixelFormat::BGRX8;
    Surface surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                               pixels.width, pixels.height));
    if (cairo_status_t st = cairo_surface_status(surface.get()); st != CAIRO_STATUS_SUCCESS) {
        Log::Error(std::string("Cannot encode PNG: ") + cairo_status_to_string(st));
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());
    uint8_t* dst = cairo_image_surface_get_data(surface.get());
    // Cairo chooses its own stride, so source and target rows are located separately below.
    const int dstStride = cairo_image_surface_get_stride(surface.get());
    const int bpp = BytesPerPixel(pixels.format);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* in = pixels.data + static_cast<size_t>(y) * pixels.stride;
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dstStride);
        for (int x = 0; x < pixels.width; ++x, in += bpp) {
            uint32_t r, g, b, a = 255;
            switch (pixels.format) {
                case PixelFormat::RGB8:
                    r = in[0], g = in[1], b = in[2];
                    break;
                case PixelFormat::RGBA8:
                    r = in[0], g = in[1], b = in[2], a = in[3];
                    break;
                case PixelFormat::BGRX8:
                    b = in[0], g = in[1], r = in[2];
                    break;
                default:
                    b = in[0], g = in[1], r = in[2], a = in[3];
                    break;
            }
            // At alpha 255 premultiplying returns the same value, so opaque pixels skip it.
            if (a != 255) r = Premultiply(r, a), g = Premultiply(g, a), b = Premultiply(b, a);
            // Cairo defines its pixels as native-endian integers, so composing with shifts is
            // right on either byte order.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells Cairo that the pixels were changed directly, so it does not rely on older cached
    // contents.
    cairo_surface_mark_dirty(surface.get());

    std::vector<uint8_t> bytes;
    if (cairo_status_t st = cairo_surface_write_to_png_stream(surface.get(), AppendChunk, &bytes);
        st != CAIRO_STATUS_SUCCESS) {
        Log::Error(std::string("Cannot encode PNG: ") + cairo_status_to_string(st));
        // Pieces already gathered are dropped, so a caller does not get a partial file.
        return std::nullopt;
    }
    return bytes;
}

bool PngCodec::EncodeToFile(const std::string& path, const PixelView& pixels) {
    auto bytes = Encode(pixels);
    if (!bytes) {
        Log::Error("PNG " + path + " not written: encoding failed");
        return false;
    }
    // Reached only with a complete encoding in memory, so an encoder failure does not touch the
    // file at `path`.
    if (!FileSystem::WriteFileAtomic(path, bytes->data(), bytes->size())) {
        Log::Error("PNG " + path + " not written: the file could not be replaced");
        return false;
    }
    return true;
}

}  // namespace engine
