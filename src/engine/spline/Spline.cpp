/*
 * Turns a run of line and cubic segments into a curve that can be addressed by travelled distance.
 * The constructors fill segments_, and Build() integrates the speed along each segment into
 * table_, a list of cumulative distances. Position and tangent queries scale the percent by
 * totalLength_, let Locate() turn that distance into a segment and a local t, and evaluate the
 * segment there. The table is only valid for the segments it was built from, so a change to
 * segments_ needs another Build(); Transformed() gets one by constructing a new spline.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kSamplesPerCubic = 32;

// Length of a segment between t0 and t1 by 5-point Gauss-Legendre quadrature of |B'(t)|.
float ArcLength(const PathSegment& s, float t0, float t1) {
    // A line moves at constant speed in t, so its length over the interval is a plain fraction of
    // the chord.
    if (s.kind == PathSegment::Kind::Line) return Vec2::Distance(s.p0, s.p3) * (t1 - t0);
    static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                0.9061798459386640};
    static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                0.2369268850561891, 0.2369268850561891};
    // The nodes and weights are for -1..1; mid and half map them onto t0..t1, and the sum is
    // scaled back by half.
    double half = (t1 - t0) * 0.5, mid = (t1 + t0) * 0.5, sum = 0;
    for (int i = 0; i < 5; ++i) sum += w[i] * s.Derivative(float(mid + half * x[i])).Length();
    return float(sum * half);
}

// Roots in (0, 1) of the derivative of a cubic Bézier along one axis.
int DerivativeRoots(float a, float b, float c, float d, float roots[2]) {
    // B'(t)/3 = qa t^2 + qb t + qc
    double qa = -a + 3 * b - 3 * c + d, qb = 2 * (a - 2 * b + c), qc = b - a;
    // The dropped factor 3 does not move the roots. Values 0, 1, 1, 0 give qa = 0, qb = -2, qc =
    // 1, so the linear branch yields t = 0.5. Roots at 0 or 1 are left out because Bounds() adds
    // the end points itself.
    int n = 0;
    auto push = [&](double t) {
        if (t > 0 && t < 1) roots[n++] = float(t);
    };
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12) push(-qc / qb);
        return n;
    }
    double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return 0;
    double sq = std::sqrt(disc);
    push((-qb + sq) / (2 * qa));
    push((-qb - sq) / (2 * qa));
    return n;
}

}  // namespace

Spline::Spline(std::vector<PathSegment> segments) : segments_(std::move(segments)) {
    if (!segments_.empty()) start_ = segments_.front().p0;
    Build();
}

Spline::Spline(const SubPath& subPath) : segments_(subPath.segments), closed_(subPath.closed) {
    // Taken from the sub-path rather than its first segment, so a sub-path without segments still
    // keeps its position.
    start_ = subPath.start;
    Build();
}

Spline Spline::FromPoints(const std::vector<Vec2>& points, bool closed) {
    std::vector<PathSegment> segs;
    for (size_t i = 1; i < points.size(); ++i)
        segs.push_back(PathSegment::MakeLine(points[i - 1], points[i]));
    // The closing line is added only when the last point is not already on the first, which avoids
    // a zero-length segment.
    if (closed && points.size() > 2 && !(points.back() == points.front()))
        segs.push_back(PathSegment::MakeLine(points.back(), points.front()));
    Spline s(std::move(segs));
    s.closed_ = closed && points.size() > 2;
    // A single point makes no segment, so the constructor could not learn the start from one.
    if (!points.empty()) s.start_ = points.front();
    return s;
}

Spline::ParseResult Spline::FromPathData(std::string_view pathData, const std::string& nameForLog) {
    ParseResult out;
    PathParseResult parsed = PathData::Parse(pathData);
    // Sub-paths parsed before an error are dropped; the caller gets an empty spline and the
    // parser's status.
    if (!parsed.status) {
        out.status = parsed.status;
        return out;
    }
    const SubPath* first = nullptr;
    for (auto& sp : parsed.subPaths)
        if (!sp.segments.empty()) {
            first = &sp;
            break;
        }
    if (!first) {
        out.status.ok = false;
        out.status.reason = "path data has no drawing segment";
        return out;
    }
    size_t drawing = std::count_if(parsed.subPaths.begin(), parsed.subPaths.end(),
                                   [](const SubPath& sp) { return !sp.segments.empty(); });
    if (drawing > 1)
        Log::Warning("Spline " + nameForLog + ": " + std::to_string(drawing) +
                     " sub-paths, only the first is used");
    out.spline = Spline(*first);
    return out;
}

void Spline::Build() {
    table_.clear();
    totalLength_ = 0;
    if (segments_.empty()) return;
    double acc = 0;
    // The zero sample gives the first interval a lower end. A line needs one more sample because t
    // is proportional to distance on it; a cubic gets 32.
    table_.push_back({0.f, 0, 0.f});
    for (size_t i = 0; i < segments_.size(); ++i) {
        const auto& s = segments_[i];
        int n = s.kind == PathSegment::Kind::Line ? 1 : kSamplesPerCubic;
        for (int k = 1; k <= n; ++k) {
            float t0 = float(k - 1) / n, t1 = float(k) / n;
            acc += ArcLength(s, t0, t1);
            table_.push_back({float(acc), uint32_t(i), t1});
        }
    }
    totalLength_ = float(acc);
}

// Needs at least one segment, since size() - 1 would wrap on an empty list; callers check this
// first. Lines of length 10 and 30 give table distances 0, 10, 40. Distance 25 finds the sample at
// 40, and (25 - 10) / 30 gives segment 1, t = 0.5.
void Spline::Locate(float distance, size_t& segment, float& t) const {
    if (distance <= 0) {
        segment = 0;
        t = 0;
        return;
    }
    if (distance >= totalLength_) {
        segment = segments_.size() - 1;
        t = 1;
        return;
    }
    // First sample whose distance is >= distance; the previous one starts the interval.
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) {
        segment = 0;
        t = 0;
        return;
    }
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    segment = hi.segment;
    // When the interval crosses into a new segment, the lower sample holds the previous segment's
    // t = 1, which is t = 0 on this one.
    float t0 = (lo.segment == hi.segment) ? lo.t : 0.f;
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (distance - lo.distance) / span : 1.f;
    t = t0 + (hi.t - t0) * f;
}

Vec2 Spline::PositionAt(float percent) const {
    if (segments_.empty()) return start_;
    size_t seg;
    float t;
    Locate(mathf::Clamp01(percent) * totalLength_, seg, t);
    return segments_[seg].Evaluate(t);
}

Vec2 Spline::TangentAt(float percent) const {
    if (segments_.empty() || totalLength_ <= 0) return {1, 0};
    size_t seg;
    float t;
    Locate(mathf::Clamp01(percent) * totalLength_, seg, t);
    Vec2 d = segments_[seg].Derivative(t);
    if (d.SqrLength() < 1e-14f) {
        // A cubic whose control point coincides with its end has a zero derivative there;
        // the chord over a small step still gives the direction of travel.
        float t2 = t < 0.5f ? t + 1e-3f : t - 1e-3f;
        // Subtracting the smaller t from the larger keeps the chord pointing forward, also at t =
        // 1 where the step goes backwards.
        d = segments_[seg].Evaluate(std::max(t, t2)) - segments_[seg].Evaluate(std::min(t, t2));
    }
    Vec2 n = d.Normalized();
    return n.SqrLength() > 0 ? n : Vec2{1, 0};
}

float Spline::PercentAtDistance(float distance) const {
    if (totalLength_ <= 0) return distance > 0 ? 1.f : 0.f;
    return mathf::Clamp01(distance / totalLength_);
}

float Spline::PercentAfter(float startPercent, float distance) const {
    if (totalLength_ <= 0) return distance > 0 ? 1.f : mathf::Clamp01(startPercent);
    // With length 200, start 0.25 and distance 50 this is 50 + 50 = 100, so the result is 0.5.
    float d = mathf::Clamp01(startPercent) * totalLength_ + distance;
    return mathf::Clamp01(d / totalLength_);
}

Rect Spline::Bounds() const {
    if (segments_.empty()) return {start_.x, start_.y, 0, 0};
    Vec2 mn = segments_.front().p0, mx = mn;
    auto grow = [&](Vec2 p) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    };
    for (auto& s : segments_) {
        grow(s.p0);
        grow(s.p3);
        if (s.kind != PathSegment::Kind::Cubic) continue;
        float roots[2];
        // Besides its ends, a cubic can reach an extreme only where its x or y derivative is zero.
        // For x values 0, 1, 1, 0 the root 0.5 grows the box to x = 0.75, not to the control
        // points at 1.
        int n = DerivativeRoots(s.p0.x, s.p1.x, s.p2.x, s.p3.x, roots);
        for (int i = 0; i < n; ++i) grow(s.Evaluate(roots[i]));
        n = DerivativeRoots(s.p0.y, s.p1.y, s.p2.y, s.p3.y, roots);
        for (int i = 0; i < n; ++i) grow(s.Evaluate(roots[i]));
    }
    return Rect::MinMax(mn, mx);
}

Spline Spline::Transformed(const Affine& m) const {
    std::vector<PathSegment> segs;
    segs.reserve(segments_.size());
    for (auto& s : segments_) segs.push_back(s.Transformed(m));
    // Lengths can change unevenly under a transform, so the constructor builds a fresh table. It
    // does not know the closed flag or the start of an empty spline, so both are carried over
    // afterwards.
    Spline out(std::move(segs));
    out.closed_ = closed_;
    out.start_ = m.Apply(start_);
    return out;
}

std::vector<Vec2> Spline::Flatten(float tolerance) const {
    SubPath sp;
    sp.start = start_;
    // closed is left false on the temporary sub-path, so the end point is kept even when it equals
    // the start.
    sp.segments = segments_;
    return sp.Flatten(tolerance);
}

}  // namespace engine
