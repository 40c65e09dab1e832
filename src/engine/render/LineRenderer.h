#pragma once
// A batched line: capped segments added one by one (the tracing line, the loading line).
// Segments are kept in world or local space; the renderer caches what it has drawn and adds
// only new segments, so a growing line costs little per frame. A segment is visible from the
// next render on (Apply() is only a batching marker). Its colour is `color` at AddLine time,
// unless a "_Color" property-block override is set, which colours every segment.
// The cache survives as long as the drawn part stays the same: keep points in world space
// (useWorldSpace) for lines whose transform animates, or each frame redraws the line.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct LineProperties {
    Vec3 start{};
    Vec3 end{};
    float radius = 0.1f;  // half the width
};

struct LineSegment {
    Vec2 start, end;
    float radius;
    bool capStart, capEnd;
    Color color;
};

class LineRenderer : public Renderer {
  public:
    Color color = Color::Black();
    bool useWorldSpace = false;  // false: points are in this object's local space

    void AddLine(const LineProperties& p, bool capStart = true, bool capEnd = true);
    // Makes the added segments visible (kept for callers that batch several additions).
    void Apply() {
        applied_ = segments_.size();
        MarkChanged();
    }
    void Clear();
    const std::vector<LineSegment>& segments() const { return segments_; }
    size_t appliedCount() const { return applied_; }
    // Bumped by Clear(): caches drawn for an older generation must be dropped.
    unsigned generation() const { return generation_; }
    Rect bounds() const override;
    Color EffectiveColor() const override;

  private:
    std::vector<LineSegment> segments_;
    size_t applied_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine
