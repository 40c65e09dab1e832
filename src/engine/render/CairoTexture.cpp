#include "engine/render/CairoTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "engine/render/CairoSurface.h"

namespace engine {
namespace {
// Bytes held by pre-scaled and halved copies of all textures. Zoomed-in still frames would ask
// for a copy of every sprite at its zoomed size; past the budget a sprite is drawn from its
// store instead (slower, not bigger).
size_t g_scaledBytes = 0;
// Textures are made on the loading worker too.
std::atomic<uint64_t> g_textureSerial{0};
// Textures holding such copies, so that copies age out even when nothing draws their sprite
// any more (a hidden screen, the last level's pictures kept for a replay): they would sit in
// the budget and leave none for what is drawn now.
std::unordered_set<CairoTexture*>& WithCopies() {
    static std::unordered_set<CairoTexture*> s;
    return s;
}
size_t Bytes(cairo_surface_t* s) {
    return s ? static_cast<size_t>(cairo_image_surface_get_stride(s)) *
                   static_cast<size_t>(cairo_image_surface_get_height(s))
             : 0;
}
bool Scaled(int kind) {
    return kind == 2 || kind == 3 || kind == 4;
}
// When the camera stops, every sprite in view asks for its copy in the same frame; building
// them all at once made that frame the slowest of the stop. About one frame's worth of work is
// done per frame (the unit: one pixel resampled bilinearly, 2-3 ns here: the allowance is
// 5-8 ms), the rest follows in the next frames, the sprite drawn from its store meanwhile.
// Shrinking through the box filter costs many times that per pixel (a picture-sized sprite at
// 0.6: 20-45 ms on its own, the completion popup's pictures 60-130 ms in one frame): such
// copies are built a band of rows at a time, so that one copy does not blow the allowance.
constexpr long long kCopyWorkPerFrame = 3'500'000;
constexpr int kBandRows = 32;
long long g_copyFrame = -1, g_copyWork = 0;
int g_keptPictures = 0;  // KeptPicture scopes alive
// Whether `work` more may be spent on copies in `frame`; counts it when so. The first piece
// of work in a frame is always allowed, so that every copy gets on.
bool MaySpend(long long work, long long frame) {
    if (g_keptPictures > 0) return true;
    if (frame != g_copyFrame) {
        g_copyFrame = frame;
        g_copyWork = 0;
    }
    if (g_copyWork > 0 && g_copyWork + work > kCopyWorkPerFrame) return false;
    g_copyWork += work;
    return true;
}
bool WithinBytes(long long pixels) {
    return g_scaledBytes + static_cast<size_t>(pixels) * 4 <= CairoTexture::kScaledCopyBudget;
}
// Work of resampling a pixel of a w x h copy of an sw x sh store. Enlarging, shrinking a
// little or halving exactly, the filter is bilinear; shrinking more, the box filter reaches
// about (store / copy + 1) texels along each axis, each about two bilinear pixels' worth
// (measured: a 1500 x 1500 store to 0.6 costs 20x an enlargement per pixel). 1: bilinear.
double PixelWork(int sw, int sh, int w, int h) {
    const double fx = static_cast<double>(sw) / w, fy = static_cast<double>(sh) / h;
    const bool bilinear = (fx <= 1.3 || sw == 2 * w) && (fy <= 1.3 || sh == 2 * h);
    return bilinear ? 1 : 2 * (fx + 1) * (fy + 1);
}
// Rows [y0, y1) of `dst`, a copy of `src` (sw x sh) resampled to dst's size, flipped as asked.
// These copies are built once and kept, so the better (box-filtered when shrinking) filter is
// affordable here. A band's pixels depend only on its rows, not on which frame builds it.
void ResampleRows(cairo_surface_t* src, int sw, int sh, cairo_surface_t* dst, bool flipX,
                  bool flipY, int y0, int y1) {
    const int w = cairo_image_surface_get_width(dst), h = cairo_image_surface_get_height(dst);
    cairo_t* cr = cairo_create(dst);
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_clip(cr);
    cairo_translate(cr, flipX ? w : 0, flipY ? h : 0);
    cairo_scale(cr, (flipX ? -1.0 : 1.0) * w / sw, (flipY ? -1.0 : 1.0) * h / sh);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace

bool CairoTexture::WhiteSurface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (std::abs(r - a) > 2 || std::abs(g - a) > 2 || std::abs(b - a) > 2) return false;
        }
    }
    return true;
}

CairoTexture::CairoTexture(cairo_surface_t* surface, int offsetX, int offsetY, int logicalWidth,
                           int logicalHeight)
    : CairoTexture(surface, offsetX, offsetY, logicalWidth, logicalHeight, WhiteSurface(surface)) {}

CairoTexture::CairoTexture(cairo_surface_t* surface, int offsetX, int offsetY, int logicalWidth,
                           int logicalHeight, bool white)
    : surface_(surface),
      serial_(++g_textureSerial),
      ox_(offsetX),
      oy_(offsetY),
      sw_(cairo_image_surface_get_width(surface)),
      sh_(cairo_image_surface_get_height(surface)),
      logicalW_(logicalWidth),
      logicalH_(logicalHeight),
      white_(white) {}

CairoTexture::CairoTexture(cairo_surface_t* surface)
    : CairoTexture(surface, 0, 0, cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface)) {}

CairoTexture::~CairoTexture() {
    WithCopies().erase(this);
    for (auto& d : derived_) {
        if (Scaled(d.kind)) g_scaledBytes -= Bytes(d.surface);
        cairo_surface_destroy(d.surface);
    }
    cairo_surface_destroy(surface_);
}

float CairoTexture::AlphaAt(int x, int y) const {
    x -= ox_;
    y -= oy_;
    if (x < 0 || y < 0 || x >= sw_ || y >= sh_) return 0.f;
    const unsigned char* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = reinterpret_cast<const uint32_t*>(d + y * stride)[x];
    return static_cast<float>(p >> 24) / 255.f;
}

CairoTexture::Derived* CairoTexture::Find(int kind, uint32_t rgb, int w, int h, bool fx, bool fy,
                                          float cutoff) {
    for (auto& d : derived_)
        if (d.kind == kind && d.rgb == rgb && d.w == w && d.h == h && d.fx == fx && d.fy == fy &&
            d.cutoff == cutoff)
            return &d;
    return nullptr;
}

cairo_surface_t* CairoTexture::AlphaMask(float cutoff) {
    if (auto* d = Find(0, 0, 0, 0, false, false, cutoff)) return d->surface;
    cairo_surface_t* m = cairo::CreateAlignedSurface(CAIRO_FORMAT_A8, sw_, sh_);
    cairo_surface_flush(m);
    cairo_surface_flush(surface_);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    unsigned char* dst = cairo_image_surface_get_data(m);
    int ss = cairo_image_surface_get_stride(surface_), ds = cairo_image_surface_get_stride(m);
    uint32_t limit = static_cast<uint32_t>(std::clamp(cutoff, 0.f, 1.f) * 255.f);
    for (int y = 0; y < sh_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + y * ss);
        unsigned char* o = dst + y * ds;
        for (int x = 0; x < sw_; ++x) o[x] = (row[x] >> 24) > limit ? 255 : 0;
    }
    cairo_surface_mark_dirty(m);
    derived_.push_back({0, 0, 0, false, false, cutoff, 0, m, 0, 0});
    return m;
}

cairo_surface_t* CairoTexture::Tinted(uint32_t rgb) {
    if (rgb == 0xFFFFFF) return surface_;
    if (auto* d = Find(1, rgb, 0, 0, false, false, 0)) return d->surface;
    // A colour animation asks for a new tint every frame: keep only the latest few.
    if (std::count_if(derived_.begin(), derived_.end(), [](auto& d) { return d.kind == 1; }) >=
        16) {
        auto it =
            std::find_if(derived_.begin(), derived_.end(), [](auto& d) { return d.kind == 1; });
        cairo_surface_destroy(it->surface);
        derived_.erase(it);
    }
    cairo_surface_t* t = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, sw_, sh_);
    cairo_surface_flush(t);
    cairo_surface_flush(surface_);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    unsigned char* dst = cairo_image_surface_get_data(t);
    int ss = cairo_image_surface_get_stride(surface_), ds = cairo_image_surface_get_stride(t);
    uint32_t tr = (rgb >> 16) & 255, tg = (rgb >> 8) & 255, tb = rgb & 255;
    for (int y = 0; y < sh_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + y * ss);
        uint32_t* o = reinterpret_cast<uint32_t*>(dst + y * ds);
        for (int x = 0; x < sw_; ++x) {
            uint32_t p = row[x];
            uint32_t r = (((p >> 16) & 255) * tr + 127) / 255;
            uint32_t g = (((p >> 8) & 255) * tg + 127) / 255;
            uint32_t b = ((p & 255) * tb + 127) / 255;
            o[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(t);
    derived_.push_back({rgb, 0, 0, false, false, 0, 1, t, 0, 0});
    return t;
}

bool CairoTexture::SteadyTint(uint32_t rgb) {
    if (Find(1, rgb, 0, 0, false, false, 0)) return true;
    const bool again = lastTintAsked_ == rgb;
    lastTintAsked_ = rgb;
    return again;
}

cairo_surface_t* CairoTexture::Prescaled(uint32_t rgb, int w, int h, bool flipX, bool flipY,
                                         long long frame) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    Derived* d = Find(2, rgb, w, h, flipX, flipY, 0);
    if (!d) {
        // Remember the request; a size that is asked for again is worth a copy.
        derived_.push_back({rgb, w, h, flipX, flipY, 0, 2, nullptr, frame, 1});
        return nullptr;
    }
    d->lastUsed = frame;
    if (Whole(*d)) return d->surface;
    if (++d->requests < 2) return nullptr;
    if (!d->surface && !WithinBytes(static_cast<long long>(w) * h)) return nullptr;
    cairo_surface_t* src = Tinted(rgb);
    d = Find(2, rgb, w, h, flipX, flipY, 0);  // Tinted may have grown the vector
    return Grow(*d, src, sw_, sh_, flipX, flipY, frame) ? d->surface : nullptr;
}

bool CairoTexture::Whole(const Derived& d) {
    return d.surface && d.rows == cairo_image_surface_get_height(d.surface);
}

bool CairoTexture::Grow(Derived& d, cairo_surface_t* src, int sw, int sh, bool flipX, bool flipY,
                        long long frame) {
    const int w = d.kind == 3 ? (sw + 1) / 2 : d.w, h = d.kind == 3 ? (sh + 1) / 2 : d.h;
    if (!d.surface) {
        d.surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
        g_scaledBytes += Bytes(d.surface);
        WithCopies().insert(this);
    }
    // Bilinear copies are made whole when the allowance takes them, the others in bands.
    const double perPixel = PixelWork(sw, sh, w, h);
    while (d.rows < h) {
        const int rows = perPixel > 1 ? std::min(kBandRows, h - d.rows) : h - d.rows;
        if (!MaySpend(static_cast<long long>(perPixel * w * rows) + 1, frame)) return false;
        ResampleRows(src, sw, sh, d.surface, flipX, flipY, d.rows, d.rows + rows);
        d.rows += rows;
    }
    cairo_surface_flush(d.surface);
    return true;
}

cairo_surface_t* CairoTexture::Pretransformed(uint32_t rgb, const cairo_matrix_t& m,
                                              long long frame, double& originX, double& originY) {
    const double linear[4] = {m.xx, m.yx, m.xy, m.yy};
    Derived* d = nullptr;
    for (auto& e : derived_)
        if (e.kind == 4 && e.rgb == rgb && std::equal(linear, linear + 4, e.linear)) d = &e;
    if (!d) {
        // Remember the request; a turn that is asked for again is worth a copy.
        derived_.push_back({rgb, 0, 0, false, false, 0, 4, nullptr, frame, 1});
        std::copy(linear, linear + 4, derived_.back().linear);
        // A sprite that turns every frame leaves one request per frame: keep the latest few.
        auto pending = [](const Derived& e) { return e.kind == 4 && !e.surface; };
        if (std::count_if(derived_.begin(), derived_.end(), pending) > 4)
            derived_.erase(std::find_if(derived_.begin(), derived_.end(), pending));
        return nullptr;
    }
    d->lastUsed = frame;
    if (!d->surface) {
        if (++d->requests < 2) return nullptr;
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (double cx : {0.0, static_cast<double>(sw_)})
            for (double cy : {0.0, static_cast<double>(sh_)}) {
                const double x = m.xx * cx + m.xy * cy, y = m.yx * cx + m.yy * cy;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        // One transparent pixel around what the filter reaches.
        const double shiftX = 2 - std::floor(x0), shiftY = 2 - std::floor(y0);
        const int w = static_cast<int>(std::ceil(x1) + shiftX) + 2;
        const int h = static_cast<int>(std::ceil(y1) + shiftY) + 2;
        if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
        if (!WithinBytes(static_cast<long long>(w) * h)) return nullptr;
        d->surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
        d->shiftX = shiftX;
        d->shiftY = shiftY;
        g_scaledBytes += Bytes(d->surface);
        WithCopies().insert(this);
    }
    if (!Whole(*d)) {
        cairo_surface_t* src = Tinted(rgb);
        for (auto& e : derived_)  // Tinted may have grown the vector
            if (e.kind == 4 && e.rgb == rgb && std::equal(linear, linear + 4, e.linear)) d = &e;
        const int w = cairo_image_surface_get_width(d->surface);
        const int h = cairo_image_surface_get_height(d->surface);
        cairo_matrix_t toCopy = m;
        toCopy.x0 = d->shiftX;
        toCopy.y0 = d->shiftY;
        // A turned bilinear draw takes pixman's general path: about eight units a pixel.
        while (d->rows < h) {
            const int rows = std::min(kBandRows, h - d->rows);
            if (!MaySpend(8LL * w * rows, frame)) return nullptr;
            cairo_t* cr = cairo_create(d->surface);
            cairo_rectangle(cr, 0, d->rows, w, rows);
            cairo_clip(cr);
            cairo_set_matrix(cr, &toCopy);
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
            d->rows += rows;
        }
        cairo_surface_flush(d->surface);
    }
    originX = m.x0 - d->shiftX;
    originY = m.y0 - d->shiftY;
    return d->surface;
}

cairo_surface_t* CairoTexture::Mip(uint32_t rgb, int level, long long frame) {
    if (level <= 0) return Tinted(rgb);
    if ((sw_ >> level) < 1 || (sh_ >> level) < 1) return nullptr;
    if (Derived* d = Find(3, rgb, level, 0, false, false, 0); d && Whole(*d)) {
        d->lastUsed = frame;
        return d->surface;
    }
    cairo_surface_t* src = Mip(rgb, level - 1, frame);
    if (!src) return nullptr;
    int pw = cairo_image_surface_get_width(src), ph = cairo_image_surface_get_height(src);
    Derived* d = Find(3, rgb, level, 0, false, false, 0);
    if (!d) {
        int w = (pw + 1) / 2, h = (ph + 1) / 2;
        if (!WithinBytes(static_cast<long long>(w) * h)) return nullptr;
        // A colour animation asks for new tints every frame: keep only the latest few levels.
        if (std::count_if(derived_.begin(), derived_.end(), [](auto& e) { return e.kind == 3; }) >=
            16) {
            // Not the level this one is halved from.
            auto it = std::find_if(derived_.begin(), derived_.end(),
                                   [&](auto& e) { return e.kind == 3 && e.surface != src; });
            g_scaledBytes -= Bytes(it->surface);
            if (it->surface) cairo_surface_destroy(it->surface);
            derived_.erase(it);
        }
        derived_.push_back({rgb, level, 0, false, false, 0, 3, nullptr, frame, 0});
        d = &derived_.back();
    }
    d->lastUsed = frame;
    return Grow(*d, src, pw, ph, false, false, frame) ? d->surface : nullptr;
}

void CairoTexture::Trim(long long frame, long long maxAge) {
    std::erase_if(derived_, [&](Derived& d) {
        if (!Scaled(d.kind) || frame - d.lastUsed <= maxAge) return false;
        g_scaledBytes -= Bytes(d.surface);
        if (d.surface) cairo_surface_destroy(d.surface);
        return true;
    });
    if (std::none_of(derived_.begin(), derived_.end(), [](auto& d) { return Scaled(d.kind); }))
        WithCopies().erase(this);
}

void CairoTexture::TrimAll(long long frame, long long maxAge) {
    // Trim() may take a texture out of the set.
    std::vector<CairoTexture*> all(WithCopies().begin(), WithCopies().end());
    for (CairoTexture* t : all) t->Trim(frame, maxAge);
}

bool CairoTexture::InkBox(cairo_surface_t* surface, int& x0, int& y0, int& x1, int& y1) {
    cairo_surface_flush(surface);
    const unsigned char* d = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface),
              h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    return x1 >= 0;
}

cairo_surface_t* CairoTexture::CopyPart(cairo_surface_t* surface, int x, int y, int w, int h) {
    cairo_surface_t* c = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(c);
    cairo_set_source_surface(cr, surface, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(c);
    return c;
}

std::shared_ptr<CairoTexture> CairoTexture::FromSurface(cairo_surface_t* surface, bool crop) {
    cairo_surface_t* aligned = cairo::CopyToAligned(surface);
    int w = cairo_image_surface_get_width(aligned), h = cairo_image_surface_get_height(aligned);
    if (!crop) return std::make_shared<CairoTexture>(aligned, 0, 0, w, h);
    int x0, y0, x1, y1;
    if (!InkBox(aligned, x0, y0, x1, y1)) {  // nothing visible: keep a 1x1 transparent store
        x0 = y0 = 0;
        x1 = y1 = 0;
    }
    if (x0 == 0 && y0 == 0 && x1 == w - 1 && y1 == h - 1)
        return std::make_shared<CairoTexture>(aligned, 0, 0, w, h);
    cairo_surface_t* c = CopyPart(aligned, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    cairo_surface_destroy(aligned);
    return std::make_shared<CairoTexture>(c, x0, y0, w, h);
}

CairoTexture::KeptPicture::KeptPicture() {
    ++g_keptPictures;
}

CairoTexture::KeptPicture::~KeptPicture() {
    --g_keptPictures;
}

bool CairoTexture::SpendCopyWork(long long work, long long frame) {
    return MaySpend(work, frame);
}

size_t CairoTexture::ScaledCopyBytes() {
    return g_scaledBytes;
}

CairoTexture* CairoTextureOf(const Sprite* sprite) {
    if (!sprite || !sprite->texture) return nullptr;
    return dynamic_cast<CairoTexture*>(sprite->texture.get());
}

}  // namespace engine
