#include "engine/render/TexturePainter.h"

#include <cmath>

namespace engine {

uint32_t PackRgb(Color c) {
    auto q = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

Affine SpriteTexelToLocal(const Sprite& s) {
    Rect lb = s.LocalBounds();
    float inv = 1.f / s.pixelsPerUnit;
    return {inv, 0, 0, -inv, lb.x - s.rect.x * inv, lb.y + lb.height + s.rect.y * inv};
}

namespace {
// The source as it is set, faded by `alpha`; opaque draws take pixman's plain blend.
void Note(uint64_t* way, const void* source, int kind, double x = 0, double y = 0) {
    if (!way) return;
    for (uint64_t v :
         {reinterpret_cast<uint64_t>(source), static_cast<uint64_t>(kind),
          static_cast<uint64_t>(std::llround(x)), static_cast<uint64_t>(std::llround(y))})
        *way = (*way ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
}

void PaintWithAlpha(cairo_t* cr, float alpha) {
    if (alpha >= 0.999f)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}
}  // namespace

void PaintTexture(cairo_t* cr, CairoTexture* tex, Rect src, const cairo_matrix_t& m, Color tint,
                  long long frame, bool turnedCopies, uint64_t* way) {
    if (!tex || tint.a <= 0.001f) return;
    // The stored part of the texture inside the source rectangle.
    float sx0 = std::max(src.x, static_cast<float>(tex->offsetX()));
    float sy0 = std::max(src.y, static_cast<float>(tex->offsetY()));
    float sx1 =
        std::min(src.x + src.width, static_cast<float>(tex->offsetX() + tex->storedWidth()));
    float sy1 =
        std::min(src.y + src.height, static_cast<float>(tex->offsetY() + tex->storedHeight()));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    bool whole = sx0 == tex->offsetX() && sy0 == tex->offsetY() &&
                 sx1 == tex->offsetX() + tex->storedWidth() &&
                 sy1 == tex->offsetY() + tex->storedHeight();
    uint32_t rgb = PackRgb(tint);
    bool maskTint = tex->isWhite() && rgb != 0xFFFFFF;
    uint32_t key = maskTint ? 0xFFFFFF : rgb;

    cairo_matrix_t stored = m;
    cairo_matrix_translate(&stored, tex->offsetX(), tex->offsetY());

    bool axisAligned = std::fabs(m.xy) < 1e-6 && std::fabs(m.yx) < 1e-6;
    if (whole && axisAligned) {
        double x0 = m.xx * sx0 + m.x0, x1 = m.xx * sx1 + m.x0;
        double y0 = m.yy * sy0 + m.y0, y1 = m.yy * sy1 + m.y0;
        int w = static_cast<int>(std::lround(std::fabs(x1 - x0)));
        int h = static_cast<int>(std::lround(std::fabs(y1 - y0)));
        // Pre-scaled copies carry the tint baked in: a plain blend is the cheapest draw.
        if (cairo_surface_t* pre = tex->Prescaled(rgb, w, h, m.xx < 0, m.yy < 0, frame)) {
            double dx = std::round(std::min(x0, x1)), dy = std::round(std::min(y0, y1));
            Note(way, pre, 1, dx, dy);
            cairo_set_source_surface(cr, pre, dx, dy);
            PaintWithAlpha(cr, tint.a);
            return;
        }
    }
    if (whole && !axisAligned && turnedCopies) {
        // Turned (a leaning pen): a copy with the turn baked in, placed at the nearest device
        // pixel as pre-scaled copies are, while the turn holds.
        double ox = 0, oy = 0;
        if (cairo_surface_t* pre = tex->Pretransformed(rgb, stored, frame, ox, oy)) {
            Note(way, pre, 2, ox, oy);
            cairo_set_source_surface(cr, pre, std::round(ox), std::round(oy));
            PaintWithAlpha(cr, tint.a);
            return;
        }
        // A zooming camera changes the scale every frame but not the turn: a copy turned at
        // the texture's own resolution (the turn with the scale divided out) is drawn through
        // a plain scale, which pixman resamples several times faster than a turn.
        const double scale = std::sqrt(std::fabs(stored.xx * stored.yy - stored.xy * stored.yx));
        cairo_matrix_t turn = stored;
        if (scale > 0) {
            turn.xx /= scale;
            turn.yx /= scale;
            turn.xy /= scale;
            turn.yy /= scale;
            turn.x0 = turn.y0 = 0;
            if (cairo_surface_t* turned = tex->Pretransformed(rgb, turn, frame, ox, oy)) {
                // turned pixel u <- texel p: u = turn p - origin; device = scale u + t + scale
                // origin
                cairo_matrix_t toDevice;
                cairo_matrix_init(&toDevice, scale, 0, 0, scale, stored.x0 + scale * ox,
                                  stored.y0 + scale * oy);
                cairo_matrix_t inv = toDevice;
                if (cairo_matrix_invert(&inv) == CAIRO_STATUS_SUCCESS) {
                    // Whole pixels (the copy has a transparent border): a clip without
                    // coverage keeps pixman on its fast path.
                    const double x0 = std::floor(toDevice.x0), y0 = std::floor(toDevice.y0);
                    const double x1 =
                        std::ceil(toDevice.x0 + scale * cairo_image_surface_get_width(turned));
                    const double y1 =
                        std::ceil(toDevice.y0 + scale * cairo_image_surface_get_height(turned));
                    Note(way, turned, 3);
                    cairo_save(cr);
                    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
                    cairo_clip(cr);
                    cairo_pattern_t* pat = cairo_pattern_create_for_surface(turned);
                    cairo_pattern_set_matrix(pat, &inv);
                    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
                    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
                    cairo_set_source(cr, pat);
                    PaintWithAlpha(cr, tint.a);
                    cairo_pattern_destroy(pat);
                    cairo_restore(cr);
                    return;
                }
            }
        }
    }
    cairo_save(cr);
    if (!whole) {
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, sx0, sy0, sx1 - sx0, sy1 - sy0);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
    }
    // Resampled, a white texture is tinted through a tinted copy rather than masked (pixman's
    // transformed masks take the slow general path) unless its tint animates.
    if (maskTint && tex->SteadyTint(rgb)) {
        maskTint = false;
        key = rgb;
    }
    // An animated size (a zooming camera): bilinear sampling of a store shrunk by more than
    // half skips texels (aliasing) and walks memory far apart; a halved copy per octave keeps
    // the scale in (1/2, 1]. Other draws keep sampling the store so that still frames do not
    // change.
    int level = 0;
    double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    while (whole && axisAligned && scale > 0 && scale * (2 << level) <= 1.0 && level < 8) ++level;
    cairo_surface_t* source = nullptr;
    if (level > 0) source = tex->Mip(key, level, frame);
    if (source) {
        cairo_matrix_scale(
            &stored,
            static_cast<double>(tex->storedWidth()) / cairo_image_surface_get_width(source),
            static_cast<double>(tex->storedHeight()) / cairo_image_surface_get_height(source));
    } else {
        source = maskTint ? tex->surface() : tex->Tinted(key);
    }
    Note(way, source, maskTint ? 5 : 4);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(source);
    cairo_matrix_t inv = stored;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pat);
        cairo_restore(cr);
        return;
    }
    cairo_pattern_set_matrix(pat, &inv);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
    if (whole && axisAligned) {
        // Pixman's fast bilinear loops need a padded source: clip to the sprite instead.
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, sx0, sy0, sx1 - sx0, sy1 - sy0);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    }
    if (maskTint) {
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
        cairo_mask(cr, pat);
    } else {
        cairo_set_source(cr, pat);
        PaintWithAlpha(cr, tint.a);
    }
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

}  // namespace engine
