/*
 * Computes the tint and world bounds of sprite renderers, tests points against mask shapes, and
 * lets pictures go. Bounds start from the sprite's local box and pass through the transform's
 * local-to-world matrix; the mask test takes the inverse way, from world point to texel. Without a
 * sprite or transform, bounds are an empty rectangle and a mask contains nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include <malloc.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CairoSurface.h"

namespace engine {
namespace {
Rect TransformedBounds(const Affine& m, Rect r) {
    // All four corners are needed because a turn can make any of them the extreme: a unit square
    // turned 45 degrees gets a box about 1.41 wide.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height})};
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}
}  // namespace

Color SpriteRenderer::EffectiveColor() const {
    Color o = block_.HasColor("_Color") ? block_.GetColor("_Color") : Color::White();
    // Channels multiply, so alpha 0.5 here with 0.5 in the block gives 0.25.
    return {color_.r * o.r, color_.g * o.g, color_.b * o.b, color_.a * o.a};
}

Rect SpriteRenderer::bounds() const {
    if (!sprite_ || !transform()) return {};
    return TransformedBounds(transform()->LocalToWorldMatrix(), sprite_->LocalBounds());
}

Rect SpriteMask::bounds() const {
    if (!sprite || !transform()) return {};
    return TransformedBounds(transform()->LocalToWorldMatrix(), sprite->LocalBounds());
}

bool SpriteMask::Contains(Vec2 worldPoint) const {
    if (!sprite || !sprite->texture || !transform()) return false;
    Vec2 local = transform()->LocalToWorldMatrix().Inverse().Apply(worldPoint);
    Rect lb = sprite->LocalBounds();
    if (!lb.Contains(local)) return false;
    float px = sprite->rect.x + (local.x - lb.x) * sprite->pixelsPerUnit;
    // Local y runs up but texture rows run down, so y is measured from the box's top: with 100
    // pixels per unit, 0.25 below the top is 25 rows into the sprite's rectangle.
    float py = sprite->rect.y + (lb.y + lb.height - local.y) * sprite->pixelsPerUnit;
    int ix = static_cast<int>(px), iy = static_cast<int>(py);
    return sprite->texture->AlphaAt(ix, iy) > alphaCutoff;
}

void ReleaseSprites(GameObject* root) {
    if (!root) return;
    for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true)) r->set_sprite(nullptr);
    for (auto* m : root->GetComponentsInChildren<SpriteMask>(true)) m->sprite.reset();
}

void DropSprites(std::vector<SpritePtr>& sprites) {
    // Shared ownership keeps the collected buffers alive for the worker after this function
    // returns.
    auto pages =
        std::make_shared<cairo::MappedBuffers>(cairo::CollectUnmaps([&] { sprites.clear(); }));
    if (pages->buffers.empty()) return;
    if (Engine::Exists())
        Engine::Instance().worker().Run([pages] {
            pages->UnmapAll();
            // The small buffers freed with the pictures leave free pages inside the heap that
            // glibc keeps: given back too, a long session stays at what its first levels used.
            malloc_trim(0);
        });
}

}  // namespace engine
