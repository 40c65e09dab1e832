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

}  // namespace engine
