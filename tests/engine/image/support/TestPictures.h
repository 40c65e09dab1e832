/*
 * Makes the inputs for codec tests: a picture of known colours is built as an Image, then ToFormat
 * lays it out in a chosen pixel format with padded rows for an encoder. The colour function is
 * also the reference for decoded samples, so picture and expectation can't drift apart. Byte-level
 * file helpers and a self-removing directory serve the tests that go through disk.
 */
#pragma once
// Pictures and pixel buffers for the codec tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine::testing_support {

// Four flat colour blocks split at (48, 32), on 16-pixel boundaries so that JPEG's 4:2:0
// blocks never straddle two colours: a sample well inside a block must survive encoding.
inline Color32 QuadrantColour(int x, int y) {
    if (y < 32) return x < 48 ? Color32(220, 30, 40) : Color32(30, 200, 60);
    return x < 48 ? Color32(40, 50, 210) : Color32(250, 240, 230);
}

// A picture no larger than 48 x 32 holds just the first colour.
inline Image QuadrantPicture(int width, int height, uint8_t alpha = 255) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color32 c = QuadrantColour(x, y);
            c.a = alpha;
            img.SetPixel(x, y, c);
        }
    return img;
}

// A buffer holding `img` in `format`, rows padded by `padding` bytes of junk.
struct Buffer {
    std::vector<uint8_t> bytes;
    // Points into bytes, so it is valid only while that storage stays in place; a copied Buffer
    // would still view the original's bytes.
    PixelView view;
};

inline Buffer ToFormat(const Image& img, PixelFormat format, int padding) {
    Buffer b;
    const int bpp = BytesPerPixel(format);
    const int stride = img.Width() * bpp + padding;
    // Fills everything first, so the padding keeps 0xCD after the pixels are written. A 101-pixel
    // RGB8 row with 13 bytes of padding has a stride of 316.
    b.bytes.assign(static_cast<size_t>(stride) * img.Height(), 0xCD);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Color32 c = img.At(x, y);
            uint8_t* p = b.bytes.data() + static_cast<size_t>(y) * stride + x * bpp;
            switch (format) {
                case PixelFormat::RGB8:
                    p[0] = c.r, p[1] = c.g, p[2] = c.b;
                    break;
                case PixelFormat::RGBA8:
                    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
                    break;
                case PixelFormat::BGRX8:
                    p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 0x5A;
                    break;
                case PixelFormat::BGRA8:
                    p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
                    break;
            }
        }
    b.view = {b.bytes.data(), img.Width(), img.Height(), stride, format};
    return b;
}

// Used as a test name suffix, where GoogleTest accepts only letters, digits and underscores.
inline std::string FormatName(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGB8:
            return "RGB8";
        case PixelFormat::RGBA8:
            return "RGBA8";
        case PixelFormat::BGRX8:
            return "BGRX8";
        default:
            return "BGRA8";
    }
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "image_test_XXXXXX").string();
        // mkdtemp rewrites the X characters in place, so it needs a modifiable string, and path_
        // is taken from the result.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace engine::testing_support
