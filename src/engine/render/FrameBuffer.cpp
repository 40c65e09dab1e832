/*
 * Owns a Cairo image surface and hands out its pixels as a view, single colours, an Image or a
 * PNG. Resize() creates the surface, and View(), PixelAt() and SavePng() read it through data().
 * Pointers and views borrow its memory, so they end when it is resized to other dimensions or
 * destroyed.
 */
#include "engine/render/FrameBuffer.h"

#include "engine/image/PngCodec.h"
#include "engine/render/CairoSurface.h"

namespace engine {
namespace {
cairo_surface_t* S(void* p) {
    return static_cast<cairo_surface_t*>(p);
}
}  // namespace

FrameBuffer::FrameBuffer(int width, int height) {
    Resize(width, height);
}

FrameBuffer::~FrameBuffer() {
    if (surface_) cairo_surface_destroy(S(surface_));
}

void FrameBuffer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The same size keeps the surface and its pixels.
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) cairo_surface_destroy(S(surface_));
    surface_ = cairo::CreateAlignedSurface(CAIRO_FORMAT_RGB24, width, height);
    width_ = width;
    height_ = height;
}

int FrameBuffer::stride() const {
    return cairo_image_surface_get_stride(S(surface_));
}

const uint8_t* FrameBuffer::data() const {
    // Cairo needs a flush before direct reads, so that pending drawing reaches memory.
    cairo_surface_flush(S(surface_));
    return cairo_image_surface_get_data(S(surface_));
}

PixelView FrameBuffer::View() const {
    return {data(), width_, height_, stride(), PixelFormat::BGRX8};
}

Color32 FrameBuffer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // The stride counts bytes, so the row is found before the cast; 0x00FF8000 unpacks to 255,
    // 128, 0.
    const uint32_t p = reinterpret_cast<const uint32_t*>(data() + y * stride())[x];
    return {static_cast<uint8_t>((p >> 16) & 255), static_cast<uint8_t>((p >> 8) & 255),
            static_cast<uint8_t>(p & 255), 255};
}

Image FrameBuffer::ToImage() const {
    return cairo::SurfaceToImage(S(surface_));
}

bool FrameBuffer::SavePng(const std::string& path) const {
    return PngCodec::EncodeToFile(path, View());
}

}  // namespace engine
