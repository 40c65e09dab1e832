#pragma once
// Collider2D: base of the 2D shapes that point and circle queries find. Every live collider is
// listed in one process-wide table (Physics2D reads it); a collider takes part in queries while
// it is enabled, its GameObject is active in the hierarchy and its destruction is not yet
// scheduled. Geometry lives in the GameObject's local space; world placement comes from its
// Transform at the time of each query. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    // Local offset added to every point before the transform (as authored in the editor).
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }

    // Whether `worldPoint` is inside the shape. Ignores enabled/active: it asks the shape.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
    // Whether a circle touches or overlaps the shape.
    virtual bool OverlapCircle(Vec2 worldCentre, float radius) const = 0;
    // Axis-aligned world box of the shape (zero rect at the object's position when empty).
    virtual Rect bounds() const = 0;

    // Enabled, active in the hierarchy and not being destroyed.
    bool TakesPartInQueries() const;
    // Every live collider, in creation order (queries filter and sort this list).
    static const std::vector<Collider2D*>& AllColliders();

  protected:
    Affine LocalToWorld() const;

  private:
    Vec2 offset_{};
};

}  // namespace engine
