/*
 * Holds the surface that the renderer installs and hands out its pixels, either as an image at
 * once or as a snapshot. A snapshot takes a reference instead of a copy, so UnshareBackend has to
 * run before the next draw: it notices the extra reference and moves the texture to a new surface.
 * Until a surface is installed, both ways give a transparent picture of the texture's size.
 */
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
    // Pending drawing has to reach the pixels here, since ToImage later reads them without a
    // flush.
    cairo_surface_flush(surface);
    s.width_ = cairo_image_surface_get_width(surface);
    s.height_ = cairo_image_surface_get_height(surface);
    s.surface_ = std::shared_ptr<void>(cairo_surface_reference(surface), [](void* p) {
        cairo_surface_destroy(static_cast<cairo_surface_t*>(p));
    });
    return s;
}

void RenderTexture::UnshareBackend(bool keepPixels) {
    auto* surface = static_cast<cairo_surface_t*>(backend_);
    // A count of 1 means that the texture alone holds the surface and may draw into it; one living
    // snapshot makes it 2.
    if (!surface || cairo_surface_get_reference_count(surface) <= 1) return;
    cairo_surface_t* fresh =
        keepPixels ? cairo::CopyToAligned(surface)
                   : cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32,
                                                 cairo_image_surface_get_width(surface),
                                                 cairo_image_surface_get_height(surface));
    // The snapshots keep their own references; the texture's goes.
    if (deleter_) deleter_(backend_);
    // deleter_ stays as it was and will release the new surface too.
    backend_ = fresh;
}

Image RenderTexture::Snapshot::ToImage() const {
    auto* surface = static_cast<cairo_surface_t*>(surface_.get());
    if (!surface) return Image(width_, height_, Color32(0, 0, 0, 0));
    // Not SurfaceToImage: its flush may race the main thread's use of the texture's surface.
    return cairo::PixelsToImage(cairo_image_surface_get_data(surface), width_, height_,
                                cairo_image_surface_get_stride(surface),
                                cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
}

}  // namespace engine
