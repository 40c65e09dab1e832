#pragma once
// Cairo helpers shared by the renderer back end. Engine-internal: game code never includes
// this header. Every surface made here sits on 64-byte aligned memory with a 64-byte multiple
// stride, because the SDL texture upload takes a much slower copy path otherwise.
#include <cairo.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Image.h"

namespace engine::cairo {

// A new image surface (one reference, owned by the caller) filled with zeros.
cairo_surface_t* CreateAlignedSurface(cairo_format_t format, int width, int height);
// Buffers of destroyed surfaces, still mapped: unmapped by UnmapAll (on any thread) or when
// this goes. Move-only.
struct MappedBuffers {
    std::vector<std::pair<void*, size_t>> buffers;
    MappedBuffers() = default;
    MappedBuffers(MappedBuffers&& o) noexcept : buffers(std::exchange(o.buffers, {})) {}
    MappedBuffers& operator=(MappedBuffers&&) = delete;
    MappedBuffers(const MappedBuffers&) = delete;
    ~MappedBuffers();
    void UnmapAll();
};
// Runs `drop` and returns the buffers of the mapped surfaces it destroyed on this thread,
// unmapped later. Giving a level's pictures back to the system is page freeing that takes
// milliseconds; the objects still go here, only the pages wait.
MappedBuffers CollectUnmaps(const std::function<void()>& drop);
// An ARGB32 aligned copy of `src` (any image format).
cairo_surface_t* CopyToAligned(cairo_surface_t* src);
// Straight-alpha RGBA8 of an ARGB32 or RGB24 surface (top-left origin).
Image SurfaceToImage(cairo_surface_t* surface);
// The same of pixels laid out as a Cairo ARGB32 (`hasAlpha`) or RGB24 image surface's.
Image PixelsToImage(const unsigned char* data, int w, int h, int stride, bool hasAlpha);
// A premultiplied ARGB32 aligned surface with the pixels of `image`.
cairo_surface_t* ImageToSurface(const Image& image);

inline cairo_matrix_t ToCairo(const Affine& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}
inline void SetSource(cairo_t* cr, Color c, float alphaMul = 1.f) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaMul);
}

}  // namespace engine::cairo
