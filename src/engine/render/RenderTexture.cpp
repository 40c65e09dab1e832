#include "engine/render/RenderTexture.h"

#include "engine/render/CairoSurface.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() {
    if (backend_ && deleter_) deleter_(backend_);
}

Image RenderTexture::ReadPixels() const {
    if (!backend_) return Image(width_, height_, Color32(0, 0, 0, 0));
    return cairo::SurfaceToImage(static_cast<cairo_surface_t*>(backend_));
}

RenderTexture::Snapshot RenderTexture::CopyPixels() const {
    Snapshot s;
    s.width_ = width_;
    s.height_ = height_;
    if (!backend_) return s;
    auto* surface = static_cast<cairo_surface_t*>(backend_);
    cairo_surface_flush(surface);
    s.empty_ = false;
    s.width_ = cairo_image_surface_get_width(surface);
    s.height_ = cairo_image_surface_get_height(surface);
    s.stride_ = cairo_image_surface_get_stride(surface);
    s.alpha_ = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    s.bytes_.assign(data, data + static_cast<size_t>(s.stride_) * s.height_);
    return s;
}

Image RenderTexture::Snapshot::ToImage() const {
    if (empty_) return Image(width_, height_, Color32(0, 0, 0, 0));
    return cairo::PixelsToImage(bytes_.data(), width_, height_, stride_, alpha_);
}

}  // namespace engine
