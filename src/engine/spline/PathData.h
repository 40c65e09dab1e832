#pragma once
// SVG path data ("d" attribute) parsed into sub-paths of line and cubic Bézier segments.
// Every command of the SVG 1.1 grammar is accepted (M L H V C S Q T A Z, absolute and relative,
// implicit repetition, compact numbers such as "-.5.5" or "1e-3"). Quadratics are elevated to
// cubics and elliptical arcs are converted to cubics, so consumers only ever see two kinds of
// segment. Parsing never throws: errors come back as a status with the byte offset and reason.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PathSegment {
    enum class Kind { Line, Cubic };
    Kind kind = Kind::Line;
    // Line: p0 -> p3 (p1, p2 equal the end points). Cubic: p0, p1, p2, p3 control points.
    Vec2 p0, p1, p2, p3;

    static PathSegment MakeLine(Vec2 a, Vec2 b) { return {Kind::Line, a, a, b, b}; }
    static PathSegment MakeCubic(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b) {
        return {Kind::Cubic, a, c1, c2, b};
    }
    Vec2 Start() const { return p0; }
    Vec2 End() const { return p3; }
    Vec2 Evaluate(float t) const;
    // Derivative with respect to t (not normalised; may be zero at degenerate cubic ends).
    Vec2 Derivative(float t) const;
    PathSegment Transformed(const Affine& m) const;
};

// One connected piece of a path: consecutive segments, each starting where the last ended.
// `closed` is set by Z; the closing line (when the end is not already at the start) is
// included as an explicit segment so that walking `segments` walks the whole outline.
struct SubPath {
    Vec2 start;
    std::vector<PathSegment> segments;
    bool closed = false;

    Vec2 End() const { return segments.empty() ? start : segments.back().End(); }
    SubPath Transformed(const Affine& m) const;
    // Polyline approximation: the start, then points along each segment so that no point of
    // a cubic is further than `tolerance` from the polyline. A closed sub-path does not repeat
    // its first point at the end.
    std::vector<Vec2> Flatten(float tolerance) const;
};

struct PathParseStatus {
    bool ok = true;
    size_t position = 0;  // byte offset into the input where parsing stopped
    std::string reason;
    explicit operator bool() const { return ok; }
    // "at <position>: <reason>", or "ok".
    std::string Describe() const;
};

struct PathParseResult {
    PathParseStatus status;
    std::vector<SubPath> subPaths;  // on error: the sub-paths parsed before the error
};

class PathData {
  public:
    // Parses path data. An empty or whitespace-only string is valid and yields no sub-paths.
    [[nodiscard]] static PathParseResult Parse(std::string_view text);

    // Appends the cubic approximation of an SVG elliptical arc from `from` to `to` (endpoint
    // parameterisation, radii in user units, xAxisRotation in degrees). Degenerate radii give a
    // line, as SVG prescribes.
    static void AppendArc(std::vector<PathSegment>& out, Vec2 from, float rx, float ry,
                          float xAxisRotationDeg, bool largeArc, bool sweep, Vec2 to);
};

}  // namespace engine
