/*
 * Collects line segments and reports their colour and world bounds. Adding or clearing raises the
 * version counter, while Clear also raises the generation, which is how a cache tells a restarted
 * line from one that has grown.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::AddLine(const LineProperties& p, bool capStart, bool capEnd) {
    segments_.push_back({p.start.xy(), p.end.xy(), p.radius, capStart, capEnd, color});
    MarkChanged();
}

void LineRenderer::Clear() {
    segments_.clear();
    applied_ = 0;
    ++generation_;
    MarkChanged();
}

Color LineRenderer::EffectiveColor() const {
    return block_.HasColor("_Color") ? block_.GetColor("_Color") : color;
}

Rect LineRenderer::bounds() const {
    if (segments_.empty()) return {};
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (auto& s : segments_) {
        for (Vec2 p : {s.start, s.end}) {
            mn = {std::min(mn.x, p.x - s.radius), std::min(mn.y, p.y - s.radius)};
            mx = {std::max(mx.x, p.x + s.radius), std::max(mx.y, p.y + s.radius)};
        }
    }
    if (useWorldSpace || !transform()) return Rect::MinMax(mn, mx);
    Affine m = transform()->LocalToWorldMatrix();
    // A rotation can make any corner the extreme one, so all four are transformed: a 2 x 1 box
    // turned by 90 degrees comes out 1 x 2.
    Vec2 c[4] = {m.Apply(mn), m.Apply({mx.x, mn.y}), m.Apply({mn.x, mx.y}), m.Apply(mx)};
    Vec2 a = c[0], b = c[0];
    for (auto& p : c) {
        a = {std::min(a.x, p.x), std::min(a.y, p.y)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y)};
    }
    return Rect::MinMax(a, b);
}

}  // namespace engine
