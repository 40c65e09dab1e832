#pragma once
// Draws (part of) a CairoTexture through a matrix, with a tint, choosing the cheapest way:
// a cached pre-scaled copy blitted at a whole pixel when the matrix is a stable axis-aligned
// scale, otherwise a BILINEAR-filtered pattern. White textures are tinted by filling the tint
// through their alpha. Engine-internal.
#include <cairo.h>

#include "engine/core/Math.h"
#include "engine/render/CairoTexture.h"

namespace engine {

// Stamps derived copies with the frame number so that unused ones can be trimmed.
void PaintTexture(cairo_t* cr, CairoTexture* tex, Rect srcRect, const cairo_matrix_t& srcToDevice,
                  Color tint, long long frame);
// Matrix from a sprite's texture pixels (top-left origin) to the sprite's local space.
Affine SpriteTexelToLocal(const Sprite& sprite);
uint32_t PackRgb(Color c);

}  // namespace engine
