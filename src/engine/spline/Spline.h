#pragma once
// Spline: one connected curve of line and cubic Bézier segments with an arc-length table, so
// that positions can be addressed by the fraction of the travelled length ("percent", 0..1)
// and by distance. A plain value type: copy it, transform it, keep it in a component.
//
// Percent arguments are clamped to 0..1. An empty spline (no segments) has length 0 and
// answers every position query with its start point (the origin when it has none).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/PathData.h"

namespace engine {

class Spline {
  public:
    Spline() = default;
    explicit Spline(std::vector<PathSegment> segments);
    explicit Spline(const SubPath& subPath);

    // Straight segments through `points` (a single point gives an empty spline at that point).
    static Spline FromPoints(const std::vector<Vec2>& points, bool closed = false);
    // The first sub-path of `pathData`. On a parse error or when the data holds no drawing
    // segment, `ok` is false (the status explains why) and the result is an empty spline;
    // extra sub-paths are ignored with a warning naming `nameForLog`.
    struct ParseResult;
    static ParseResult FromPathData(std::string_view pathData,
                                    const std::string& nameForLog = "path");

    float Length() const { return totalLength_; }
    bool Empty() const { return segments_.empty(); }
    Vec2 PositionAt(float percent) const;
    // Unit tangent in the direction of travel; (1, 0) when the curve has no length.
    Vec2 TangentAt(float percent) const;
    // Percent reached by travelling `distance` forward from `startPercent`, clamped to 1
    // (and to 0 for negative distances). On a zero-length curve, 1 for any distance > 0.
    float PercentAfter(float startPercent, float distance) const;
    // Percent of the point `distance` along the curve from its start (clamped to 0..1).
    float PercentAtDistance(float distance) const;
    // Axis-aligned box of the curve itself (cubic extrema included, control points not).
    Rect Bounds() const;

    Spline Transformed(const Affine& m) const;
    const std::vector<PathSegment>& Segments() const { return segments_; }
    bool Closed() const { return closed_; }
    // Points at most `tolerance` away from the curve (start and end included).
    std::vector<Vec2> Flatten(float tolerance) const;

  private:
    void Build();
    // Maps a distance along the curve to (segment index, local t).
    void Locate(float distance, size_t& segment, float& t) const;

    std::vector<PathSegment> segments_;
    bool closed_ = false;
    Vec2 start_{};
    // Arc-length table: for sample k, cumulative distance and (segment, t). Samples are
    // spaced in t per segment; positions between samples are interpolated linearly in t.
    struct Sample {
        float distance;
        uint32_t segment;
        float t;
    };
    std::vector<Sample> table_;
    float totalLength_ = 0;
};

struct Spline::ParseResult {
    Spline spline;
    PathParseStatus status;
    bool ok() const { return status.ok; }
};

}  // namespace engine
