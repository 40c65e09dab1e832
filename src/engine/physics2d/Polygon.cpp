/*
 * Measures, tests and tidies closed vertex loops, in which the last vertex joins back to the first
 * without being repeated. The functions keep no state between calls and share one sign convention:
 * counter-clockwise loops have positive area, and a positive orientation means a left turn.
 * Vertices are floats, but the products that decide area and side are formed in double. The
 * simplicity test compares with exact zero, while the convexity test and the clean-up allow a
 * tolerance.
 */
#include "engine/physics2d/Polygon.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shoelace sum over the edges j to i, halved at the end; the unit square sums to 2 and gives 1.
// For an empty path n - 1 wraps around, but the loop never runs, so the result is 0.
float Polygon::SignedArea(const PolygonPath& poly) {
    double a = 0;
    size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        a += double(poly[j].x) * poly[i].y - double(poly[i].x) * poly[j].y;
    return float(a * 0.5);
}

// A path of zero area has no direction and is returned in its given order.
PolygonPath Polygon::CounterClockwise(PolygonPath poly) {
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    return poly;
}

namespace {
// Winding contribution and crossing parity of one path for a point.
void Accumulate(const PolygonPath& poly, Vec2 p, int& crossings, int& winding) {
    size_t n = poly.size();
    // Casts a ray from p towards +x and counts the edges it meets. The y test is half-open, so a
    // vertex shared by two rising edges counts once and horizontal edges are skipped. An edge
    // through p itself gives cross 0 and is not counted: in the unit square, (0, 0.5) is inside
    // and (1, 0.5) is outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = poly[j], b = poly[i];
        bool up = a.y <= p.y && b.y > p.y;
        bool down = b.y <= p.y && a.y > p.y;
        if (!up && !down) continue;
        double cross =
            (double(b.x) - a.x) * (double(p.y) - a.y) - (double(p.x) - a.x) * (double(b.y) - a.y);
        if (up && cross > 0) {
            ++crossings;
            ++winding;
        } else if (down && cross < 0) {
            ++crossings;
            --winding;
        }
    }
}
}  // namespace

bool Polygon::ContainsPoint(const PolygonPath& poly, Vec2 p) {
    if (poly.size() < 3) return false;
    int crossings = 0, winding = 0;
    Accumulate(poly, p, crossings, winding);
    return crossings % 2 == 1;
}

bool Polygon::ContainsPoint(const std::vector<PolygonPath>& paths, Vec2 p, FillRule rule) {
    int crossings = 0, winding = 0;
    for (auto& poly : paths)
        if (poly.size() >= 3) Accumulate(poly, p, crossings, winding);
    // The rules differ where paths overlap: inside two nested counter-clockwise squares there are
    // 2 crossings and winding 2, so even-odd says outside and the other rule says inside.
    return rule == FillRule::EvenOdd ? crossings % 2 == 1 : winding != 0;
}

Rect Polygon::Bounds(const PolygonPath& poly) {
    if (poly.empty()) return {};
    Vec2 mn = poly[0], mx = poly[0];
    for (auto& p : poly) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

Rect Polygon::Bounds(const std::vector<PolygonPath>& paths) {
    // Tracks whether a vertex has been seen, because the first paths, or all of them, may be
    // empty.
    bool any = false;
    Vec2 mn, mx;
    for (auto& poly : paths)
        for (auto& p : poly) {
            if (!any) {
                mn = mx = p;
                any = true;
            }
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    return any ? Rect::MinMax(mn, mx) : Rect{};
}

namespace {
double Orient(Vec2 a, Vec2 b, Vec2 c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}
// Only a bounding-box test, so it is valid just for a p already known to be collinear with a and
// b.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    // Strict signs on both sides mean a proper crossing; touching ends and collinear overlaps fall
    // through to the zero cases below.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}
}  // namespace

bool Polygon::IsSimple(const PolygonPath& poly) {
    size_t n = poly.size();
    if (n < 3 || std::fabs(SignedArea(poly)) <= 0) return false;
    // Repeated vertices are rejected first, so the neighbour test below works on edges of non-zero
    // length.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (poly[i] == poly[j]) return false;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            size_t jn = (j + 1) % n;
            if (j == i + 1 || jn == i) {
                // Neighbours share a vertex; they only fail when they fold back onto each other.
                Vec2 shared = (j == i + 1) ? b : a;
                Vec2 p = (j == i + 1) ? a : b;
                Vec2 q = (j == i + 1) ? poly[jn] : poly[j];
                // Collinear neighbours pass when they run straight on (negative dot product) and
                // fail when the second edge doubles back over the first.
                if (Orient(p, shared, q) == 0 && Vec2::Dot(p - shared, q - shared) > 0)
                    return false;
                continue;
            }
            if (SegmentsTouch(a, b, poly[j], poly[jn])) return false;
        }
    }
    return true;
}

bool Polygon::IsConvex(const PolygonPath& poly) {
    size_t n = poly.size();
    if (n < 3) return false;
    // Float vertices carry a relative error of about 1e-7 of their magnitude; turns within
    // that noise count as straight.
    Rect b = Bounds(poly);
    double noise = 1e-6 * (std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(b.x + b.width),
                                     std::fabs(b.y + b.height)}) +
                           1e-3);
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        double o = Orient(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]);
        double len = (poly[(i + 2) % n] - poly[i]).Length();
        // Dividing o by len gives the middle vertex's distance from the chord joining its
        // neighbours, so noise acts as a distance. With coordinates up to 100 it is about 1e-4.
        if (std::fabs(o) <= noise * len) continue;
        int s = o > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    // A star that winds twice turns the same way at every vertex; its turning must be 360°.
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 e1 = poly[(i + 1) % n] - poly[i], e2 = poly[(i + 2) % n] - poly[(i + 1) % n];
        if (e1.SqrLength() == 0 || e2.SqrLength() == 0) continue;
        turning += std::atan2(Vec2::Cross(e1, e2), Vec2::Dot(e1, e2));
    }
    // Either direction of travel is accepted. A pentagram turns 720° in total and fails here; a
    // path with no turn beyond the noise leaves sign at 0 and fails too.
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * 3.14159265358979) < 1e-3;
}

Vec2 Polygon::Centroid(const PolygonPath& poly) {
    if (poly.empty()) return {};
    double a = 0, cx = 0, cy = 0;
    size_t n = poly.size();
    Vec2 o = poly[0];  // relative to a vertex to keep precision far from the origin
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 p = poly[j] - o, q = poly[i] - o;
        double c = double(p.x) * q.y - double(q.x) * p.y;
        a += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    // Here a is twice the signed area, and too small a value cannot be divided by, so the plain
    // average of the vertices is used instead.
    if (std::fabs(a) < 1e-12) {
        Vec2 m;
        for (auto& p : poly) m += p;
        return m / float(n);
    }
    // For (0,0), (3,0), (0,3), a is 9 and cx is 27, giving x = 27 / 27 = 1. Clockwise input works
    // as well, because the signs cancel.
    return {float(cx / (3 * a)) + o.x, float(cy / (3 * a)) + o.y};
}

PolygonPath Polygon::Cleaned(const PolygonPath& poly, float epsilon) {
    PolygonPath out;
    // Each point is compared with the last one kept, not with its input neighbour, so a run of
    // tiny steps does not collapse: with epsilon 0.1, x values 0, 0.06, 0.12 keep 0 and 0.12.
    for (auto& p : poly)
        if (out.empty() || Vec2::Distance(out.back(), p) > epsilon) out.push_back(p);
    while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) <= epsilon) out.pop_back();
    bool changed = true;
    // Removing a vertex changes the neighbours of those already checked, so passes repeat until
    // one removes nothing. The result can have fewer than 3 vertices, which callers must handle.
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i],
                 c = out[(i + 1) % out.size()];
            double len = (c - a).Length();
            // Drops b when it lies within epsilon of the line through its neighbours. The line is
            // unbounded, so the tip of a collinear spike goes too.
            if (std::fabs(Orient(a, b, c)) <= double(epsilon) * std::max(len, 1e-12)) {
                out.erase(out.begin() + long(i));
                changed = true;
                // Rechecks the same index, which now holds the next vertex. At 0 the unsigned
                // value wraps and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return out;
}

}  // namespace engine
