/*
 * Allocates the pixel memory behind Cairo image surfaces and converts between those surfaces and
 * straight-alpha RGBA images. CreateAlignedSurface is the base that CopyToAligned and
 * ImageToSurface build on; it ties each buffer to its surface as user data, so destroying the last
 * reference releases the memory. For mapped buffers that release goes through Unmap, which
 * CollectUnmaps can redirect on its own thread to postpone the page freeing.
 */
#include "engine/render/CairoSurface.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace engine::cairo {
namespace {
// Cairo identifies user data by the address of its key, so the contents are irrelevant.
const cairo_user_data_key_t kBufferKey{};
constexpr int kAlign = 64;
// Buffers from this size on are mapped pages of their own: freeing one returns its memory to
// the system at once. From the heap, a freed picture-sized buffer raises glibc's mmap
// threshold, later ones come from the heap and fragment it, and resident memory climbs
// level after level although nothing is leaked. Fresh pages also come zeroed.
constexpr size_t kMapFrom = 256 * 1024;
// User data is a single pointer, while munmap also needs the length.
struct Mapping {
    void* address;
    size_t bytes;
};
// Set while CollectUnmaps runs its drop on this thread.
thread_local std::vector<std::pair<void*, size_t>>* t_collected = nullptr;
// Cairo calls this on the thread that drops the last reference. The record is deleted in both
// cases; only the pages may wait in the collecting list.
void Unmap(void* p) {
    auto* m = static_cast<Mapping*>(p);
    if (t_collected)
        t_collected->emplace_back(m->address, m->bytes);
    else
        munmap(m->address, m->bytes);
    delete m;
}
}  // namespace

MappedBuffers::~MappedBuffers() {
    UnmapAll();
}

// Clearing the list makes a second call, such as the destructor's, do nothing.
void MappedBuffers::UnmapAll() {
    for (auto& [address, bytes] : buffers) munmap(address, bytes);
    buffers.clear();
}

// Calls may nest: the inner one takes its own buffers, then the outer list is put back.
// Heap-backed surfaces are freed at once and never appear in the result.
MappedBuffers CollectUnmaps(const std::function<void()>& drop) {
    MappedBuffers collected;
    std::vector<std::pair<void*, size_t>>* outer = t_collected;
    t_collected = &collected.buffers;
    drop();
    t_collected = outer;
    return collected;
}

cairo_surface_t* CreateAlignedSurface(cairo_format_t format, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int stride = cairo_format_stride_for_width(format, width);
    // Rounds up to the next multiple of 64: an ARGB32 row of 100 pixels needs 400 bytes and gets
    // 448.
    stride = (stride + kAlign - 1) / kAlign * kAlign;
    size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // A 256 x 256 ARGB32 surface is exactly 262144 bytes and so is already mapped. If mmap fails,
    // the heap path below takes over.
    if (bytes >= kMapFrom) {
        void* mem =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem != MAP_FAILED) {
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                static_cast<unsigned char*>(mem), format, width, height, stride);
            auto* mapping = new Mapping{mem, bytes};
            // An error surface (a side past Cairo's limit) keeps no user data: the pages would
            // outlive it.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
                cairo_surface_set_user_data(s, &kBufferKey, mapping, Unmap) != CAIRO_STATUS_SUCCESS)
                Unmap(mapping);
            return s;
        }
    }
    void* mem = std::aligned_alloc(kAlign, (bytes + kAlign - 1) / kAlign * kAlign);
    if (!mem) return cairo_image_surface_create(format, width, height);
    // Heap memory holds old contents, unlike fresh pages, and callers expect a zeroed surface.
    std::memset(mem, 0, bytes);
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(mem),
                                                             format, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kBufferKey, mem, std::free) != CAIRO_STATUS_SUCCESS)
        std::free(mem);
    return s;
}

cairo_surface_t* CopyToAligned(cairo_surface_t* src) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* dst = CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(dst);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst);
    return dst;
}

Image SurfaceToImage(cairo_surface_t* surface) {
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    return PixelsToImage(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
}

Image PixelsToImage(const unsigned char* data, int w, int h, int stride, bool hasAlpha) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            uint32_t p = row[x];
            // The top byte of an RGB24 pixel is undefined, so it must not be read as alpha.
            uint32_t a = hasAlpha ? (p >> 24) : 255;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Undoes the premultiplication, rounding to nearest: alpha 128 with red 64 gives
            // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing. The
            // clamp catches a colour larger than its alpha.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return Image(std::max(w, 1), std::max(h, 1), std::move(out));
}

cairo_surface_t* ImageToSurface(const Image& image) {
    int w = image.Width(), h = image.Height();
    cairo_surface_t* s = CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* px = image.Pixels().data();
    for (int y = 0; y < h; ++y) {
        // Rows start at the surface's padded stride, while px runs on through the image's rows
        // without gaps.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x, px += 4) {
            uint32_t a = px[3];
            // Premultiplies, rounding to nearest: 128 at alpha 128 becomes (16384 + 127) / 255 =
            // 64, which PixelsToImage turns back into 128.
            uint32_t r = (px[0] * a + 127) / 255, g = (px[1] * a + 127) / 255,
                     b = (px[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were changed behind its back.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace engine::cairo
