#pragma once
// The Cairo back end's texture: premultiplied ARGB32 pixels, stored cropped to what is not
// transparent (an SVG element kept in its document frame stores only its ink box) while
// width()/height() report the logical size. It also keeps what the renderer derives from it
// and reuses across frames: thresholded masks, tinted copies and pre-scaled copies.
// Engine-internal; lives as long as the sprites sharing it.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class CairoTexture : public Texture {
  public:
    // Takes over one reference of `surface` (ARGB32), placed at (offsetX, offsetY) inside a
    // logical texture of logicalWidth x logicalHeight.
    CairoTexture(cairo_surface_t* surface, int offsetX, int offsetY, int logicalWidth,
                 int logicalHeight);
    // As above, with isWhite() already known (WhiteSurface() ran where the pixels were made,
    // e.g. on the worker that rasterised them).
    CairoTexture(cairo_surface_t* surface, int offsetX, int offsetY, int logicalWidth,
                 int logicalHeight, bool white);
    explicit CairoTexture(cairo_surface_t* surface);
    ~CairoTexture() override;

    int width() const override { return logicalW_; }
    int height() const override { return logicalH_; }
    float AlphaAt(int x, int y) const override;

    cairo_surface_t* surface() const { return surface_; }
    // Distinct for every texture made in this process (an address can be reused).
    uint64_t serial() const { return serial_; }
    int offsetX() const { return ox_; }
    int offsetY() const { return oy_; }
    int storedWidth() const { return sw_; }
    int storedHeight() const { return sh_; }
    // Every pixel is white with some alpha: tinting is a colour fill through the alpha.
    bool isWhite() const { return white_; }

    // Whether every pixel of `surface` (ARGB32) is white with some alpha. Reads the pixels only;
    // safe on any thread for a surface no other thread draws into.
    static bool WhiteSurface(cairo_surface_t* surface);

    // A8 surface, 255 where alpha > cutoff, same placement as surface().
    cairo_surface_t* AlphaMask(float cutoff);
    // Colours multiplied by `rgb` (alpha kept); `rgb` is 0xRRGGBB.
    cairo_surface_t* Tinted(uint32_t rgb);
    // Whether tinting a white texture by `rgb` should go through a tinted copy: resampling a
    // tinted copy is several times cheaper than resampling the alpha as a mask, but a tint that
    // changes every frame would build a copy every frame. True once the copy exists or when
    // the same tint was asked for the time before.
    bool SteadyTint(uint32_t rgb);
    // The stored pixels (tinted by `rgb`) resampled to w x h, flipped as asked. Returns null
    // the first time a size is asked for, so animated sizes do not build copies every frame,
    // and while the copy is still being built (a band of rows per frame's allowance).
    cairo_surface_t* Prescaled(uint32_t rgb, int w, int h, bool flipX, bool flipY, long long frame);
    // The stored pixels (tinted by `rgb`) drawn through the linear part of `storedToDevice`
    // (a rotation: what cannot be pre-scaled), with (originX, originY) where the copy's pixel
    // (0, 0) goes in device pixels for that matrix's translation. Null the first time a linear
    // part is asked for, like Prescaled(): a sprite turning every frame keeps being resampled.
    cairo_surface_t* Pretransformed(uint32_t rgb, const cairo_matrix_t& storedToDevice,
                                    long long frame, double& originX, double& originY);
    // The stored pixels (tinted by `rgb`, or untinted when `rgb` is 0xFFFFFF) halved `level`
    // times (level >= 1), each level box-filtered from the one above, so that a sprite drawn
    // smaller than its store samples a nearby resolution. Null when the level would be under
    // 1 pixel, or while the level is still being built (like Prescaled()). Built once per
    // tint and level; trimmed like pre-scaled copies.
    cairo_surface_t* Mip(uint32_t rgb, int level, long long frame);
    // Drops derived copies not used since `frame - maxAge`.
    void Trim(long long frame, long long maxAge);
    // Trim() on every texture holding pre-scaled or halved copies, drawn lately or not.
    static void TrimAll(long long frame, long long maxAge);

    // Pre-scaled and halved copies of all textures together stay within this many bytes:
    // past it Prescaled() and Mip() return null and the store is sampled instead.
    static constexpr size_t kScaledCopyBudget = size_t{64} << 20;
    static size_t ScaledCopyBytes();
    // Copy work (in bilinearly resampled pixels) shared by all copies made in `frame`: whether
    // `work` more fits, counted when so. The first piece of work in a frame always does.
    static bool SpendCopyWork(long long work, long long frame);
    // While one lives, copies are made whole when asked for, whatever the frame's allowance:
    // a picture that is kept (a capture, a screenshot) is not seen in passing, and one drawn
    // cold would otherwise keep its sprites sampled from their stores.
    struct KeptPicture {
        KeptPicture();
        ~KeptPicture();
        KeptPicture(const KeptPicture&) = delete;
        KeptPicture& operator=(const KeptPicture&) = delete;
    };

    // Wraps a surface; crops away fully transparent borders when `crop` is set.
    static std::shared_ptr<CairoTexture> FromSurface(cairo_surface_t* surface, bool crop);
    // The box of the pixels of `surface` (ARGB32) that are not fully transparent, inclusive;
    // false when there are none.
    static bool InkBox(cairo_surface_t* surface, int& x0, int& y0, int& x1, int& y1);
    // A new aligned ARGB32 surface holding w x h pixels of `surface` from (x, y).
    static cairo_surface_t* CopyPart(cairo_surface_t* surface, int x, int y, int w, int h);

  private:
    struct Derived {
        uint32_t rgb;
        int w, h;
        bool fx, fy;
        float cutoff;
        int kind;  // 0 mask, 1 tint, 2 prescaled, 3 mip level (w), 4 pretransformed
        cairo_surface_t* surface;
        long long lastUsed;
        int requests;
        double linear[4] = {};          // pretransformed: the matrix's linear part
        double shiftX = 0, shiftY = 0;  // pretransformed: the copy's translation
        int rows = 0;  // pre-scaled and halved copies: the rows built so far, top down
    };
    Derived* Find(int kind, uint32_t rgb, int w, int h, bool fx, bool fy, float cutoff);
    // Resamples more bands of the pre-scaled or halved copy `d` of `src` (sw x sh), as far
    // as this frame's copy work allows; true once the copy is whole.
    bool Grow(Derived& d, cairo_surface_t* src, int sw, int sh, bool flipX, bool flipY,
              long long frame);
    // A pre-scaled or halved copy with all its rows built.
    static bool Whole(const Derived& d);

    cairo_surface_t* surface_;
    uint64_t serial_;
    int ox_, oy_, sw_, sh_, logicalW_, logicalH_;
    bool white_ = false;
    uint32_t lastTintAsked_ = 0xFFFFFF;
    std::vector<Derived> derived_;
};

// The CairoTexture behind a sprite, or null when it has none (or another back end's).
CairoTexture* CairoTextureOf(const Sprite* sprite);

}  // namespace engine
