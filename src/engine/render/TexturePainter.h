#pragma once
// Draws (part of) a CairoTexture through a matrix, with a tint, choosing the cheapest way:
// a cached pre-scaled (or, for a turned matrix, pre-transformed) copy blitted at a whole pixel
// when the matrix's scale and turn hold, otherwise a BILINEAR-filtered pattern. White textures
// are tinted by filling the tint through their alpha while the tint changes, through a tinted
// copy once it holds. Engine-internal.
#include <cairo.h>

#include "engine/core/Math.h"
#include "engine/render/CairoTexture.h"

namespace engine {

// Stamps derived copies with the frame number so that unused ones can be trimmed.
// `turnedCopies` false: a turned matrix is always resampled (a picture that is kept, drawn the
// same by every renderer whatever copies exist). `way`, when given, gets the way the pixels
// were made (which copy or store, placed how) folded in: the same draw can change its way from
// one frame to the next as copies come and go, and its pixels with it.
void PaintTexture(cairo_t* cr, CairoTexture* tex, Rect srcRect, const cairo_matrix_t& srcToDevice,
                  Color tint, long long frame, bool turnedCopies = true, uint64_t* way = nullptr);
// Matrix from a sprite's texture pixels (top-left origin) to the sprite's local space.
Affine SpriteTexelToLocal(const Sprite& sprite);
uint32_t PackRgb(Color c);

}  // namespace engine
