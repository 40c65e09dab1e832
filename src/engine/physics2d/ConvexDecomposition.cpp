#include "engine/physics2d/ConvexDecomposition.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace CL = ClipperLib;
using I128 = __int128;

// All the work happens on Clipper's integer grid: cell parts then share their edges exactly,
// so neighbouring pieces can be matched by their vertices without tolerances.
struct P {
    int64_t x, y;
    bool operator==(const P& o) const { return x == o.x && y == o.y; }
};
using Poly = std::vector<P>;

I128 Cross(P a, P b, P c) {
    return I128(b.x - a.x) * (c.y - a.y) - I128(b.y - a.y) * (c.x - a.x);
}

double Area2(const Poly& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += double(p[j].x) * double(p[i].y) - double(p[i].x) * double(p[j].y);
    return a;
}

struct Frame {
    double cx = 0, cy = 0, scale = 1;
    CL::IntPoint ToInt(Vec2 v) const {
        return {CL::cInt(std::llround((v.x - cx) * scale)),
                CL::cInt(std::llround((v.y - cy) * scale))};
    }
    Vec2 ToWorld(P p) const { return {float(p.x / scale + cx), float(p.y / scale + cy)}; }
};

Poly FromClipper(const CL::Path& path) {
    Poly out;
    out.reserve(path.size());
    for (auto& ip : path) out.push_back({ip.X, ip.Y});
    if (Area2(out) < 0) std::reverse(out.begin(), out.end());
    return out;
}

struct Shape {
    CL::Path outer;
    CL::Paths holes;
};

void CollectShapes(const CL::PolyNode& node, std::vector<Shape>& out) {
    for (const CL::PolyNode* child : node.Childs) {
        // Children of the root and of holes are outer contours.
        Shape s;
        s.outer = child->Contour;
        for (const CL::PolyNode* hole : child->Childs) {
            s.holes.push_back(hole->Contour);
            CollectShapes(*hole, out);
        }
        out.push_back(std::move(s));
    }
}

std::vector<Shape> Clip(const CL::Paths& subject, const CL::Path& clipRect) {
    CL::Clipper c;
    c.StrictlySimple(true);
    c.AddPaths(subject, CL::ptSubject, true);
    c.AddPath(clipRect, CL::ptClip, true);
    CL::PolyTree tree;
    c.Execute(CL::ctIntersection, tree, CL::pftNonZero, CL::pftNonZero);
    std::vector<Shape> out;
    CollectShapes(tree, out);
    return out;
}

CL::Path RectPath(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Holes are removed by cutting through them: a vertical line through a hole's middle turns
// it into two notches. Each cut removes at least that hole from both halves.
void RemoveHoles(const Shape& shape, std::vector<Poly>& out, int depth) {
    if (shape.holes.empty() || depth > 32) {
        if (shape.outer.size() >= 3) out.push_back(FromClipper(shape.outer));
        return;
    }
    CL::cInt minX = shape.holes[0][0].X, maxX = minX;
    for (auto& ip : shape.holes[0]) minX = std::min(minX, ip.X), maxX = std::max(maxX, ip.X);
    CL::cInt cut = minX + (maxX - minX) / 2;
    CL::cInt ox0 = shape.outer[0].X, ox1 = ox0, oy0 = shape.outer[0].Y, oy1 = oy0;
    for (auto& ip : shape.outer) {
        ox0 = std::min(ox0, ip.X), ox1 = std::max(ox1, ip.X);
        oy0 = std::min(oy0, ip.Y), oy1 = std::max(oy1, ip.Y);
    }
    CL::Paths all = shape.holes;
    all.push_back(shape.outer);
    for (auto& half :
         {RectPath(ox0 - 1, oy0 - 1, cut, oy1 + 1), RectPath(cut, oy0 - 1, ox1 + 1, oy1 + 1)})
        for (auto& s : Clip(all, half)) RemoveHoles(s, out, depth + 1);
}

// Clipper rounds intersection points to the integer grid, so points of one straight edge
// can wobble by half a unit. A vertex within this distance of the line through its
// neighbours counts as straight.
constexpr double kStraightUnits = 2.0;

// -1 reflex, 0 straight, +1 convex (counter-clockwise turn) at b.
int Turn(P a, P b, P c) {
    double cr = double(Cross(a, b, c));
    double ac = std::hypot(double(c.x - a.x), double(c.y - a.y));
    if (ac <= 0) return cr > 0 ? 1 : (cr < 0 ? -1 : 0);
    double dist = cr / ac;
    return dist > kStraightUnits ? 1 : (dist < -kStraightUnits ? -1 : 0);
}

// The corners of `p`: straight vertices removed one at a time (a short edge beside a corner
// makes both of its ends look straight against their old neighbours; only one may go).
Poly CornersOf(const Poly& p) {
    Poly q = p;
    bool changed = true;
    while (changed && q.size() > 3) {
        changed = false;
        for (size_t i = 0; i < q.size() && q.size() > 3; ++i) {
            size_t n = q.size();
            if (Turn(q[(i + n - 1) % n], q[i], q[(i + 1) % n]) == 0) {
                q.erase(q.begin() + long(i));
                changed = true;
                --i;
            }
        }
    }
    return q;
}

bool IsConvexCorners(const Poly& q) {
    size_t n = q.size();
    for (size_t i = 0; i < n; ++i)
        if (Turn(q[i], q[(i + 1) % n], q[(i + 2) % n]) < 0) return false;
    return true;
}

bool IsConvex(const Poly& p) {
    return IsConvexCorners(CornersOf(p));
}

// Vertices that are real corners (straight ones do not count against the vertex limit).
int Corners(const Poly& p) {
    return int(CornersOf(p).size());
}

// Removes repeated vertices and back-and-forth spikes (x, y, x) left where two pieces shared
// more than one edge.
void RemoveSpikes(Poly& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            P a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (b == a || b == c || a == c) {
                if (a == c && !(b == a)) {
                    // spike a -> b -> a: drop b and one copy of a
                    size_t ib = i, ic = (i + 1) % n;
                    p.erase(p.begin() + long(std::max(ib, ic)));
                    p.erase(p.begin() + long(std::min(ib, ic)));
                } else {
                    p.erase(p.begin() + long(i));
                }
                changed = true;
                break;
            }
            I128 cr = Cross(a, b, c);
            if (cr == 0 && (I128(b.x - a.x) * (c.x - b.x) + I128(b.y - a.y) * (c.y - b.y)) < 0) {
                p.erase(p.begin() + long(i));  // folds back along a line
                changed = true;
                break;
            }
        }
    }
}

// Union of two counter-clockwise pieces along their shared edge u -> v (a[ia] = u,
// a[ia+1] = v; b[ib] = v, b[ib+1] = u). Not checked for convexity.
Poly Join(const Poly& a, size_t ia, const Poly& b, size_t ib) {
    Poly m;
    size_t na = a.size(), nb = b.size();
    for (size_t k = 0; k < na; ++k) m.push_back(a[(ia + 1 + k) % na]);  // v ... u
    for (size_t k = 2; k < nb; ++k) m.push_back(b[(ib + k) % nb]);      // after u ... before v
    RemoveSpikes(m);
    return m;
}

bool Fits(const Poly& p, int maxVertices) {
    if (p.size() < 3) return false;
    Poly q = CornersOf(p);
    return int(q.size()) <= maxVertices && IsConvexCorners(q);
}

// Best split of `u` along a chord between two of its vertices into two convex pieces that
// fit the vertex limit, maximising the smaller area. False when no chord works.
bool BestChordSplit(const Poly& u, int maxVertices, Poly& outA, Poly& outB, double& minArea2) {
    size_t n = u.size();
    bool found = false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            Poly a(u.begin() + long(i), u.begin() + long(j) + 1);
            Poly b(u.begin() + long(j), u.end());
            b.insert(b.end(), u.begin(), u.begin() + long(i) + 1);
            double aa = Area2(a), ab = Area2(b);
            double m = std::min(aa, ab);
            if (aa <= 0 || ab <= 0 || (found && m <= minArea2)) continue;
            if (!Fits(a, maxVertices) || !Fits(b, maxVertices)) continue;
            outA = std::move(a);
            outB = std::move(b);
            minArea2 = m;
            found = true;
        }
    return found;
}

// Ear clipping of a simple counter-clockwise polygon.
std::vector<Poly> Triangulate(const Poly& poly) {
    std::vector<Poly> tris;
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t start = 0;
    while (idx.size() > 3) {
        size_t n = idx.size();
        bool clipped = false;
        for (size_t k = 0; k < n && !clipped; ++k) {
            size_t i = (start + k) % n;
            P a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
            I128 cr = Cross(a, b, c);
            if (cr < 0) continue;
            if (cr == 0) {
                // A straight vertex adds no area: drop it (its neighbours keep the edge).
                idx.erase(idx.begin() + long(i));
                start = i;
                clipped = true;
                break;
            }
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                P q = poly[idx[j]];
                if (q == a || q == b || q == c) continue;
                if (Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0)
                    empty = false;
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + long(i));
            start = i;
            clipped = true;
        }
        if (!clipped) {
            // Rounding left no clean ear; take the most convex corner so that we terminate.
            size_t best = 0;
            I128 bestCross = -1;
            for (size_t i = 0; i < n; ++i) {
                I128 cr = Cross(poly[idx[(i + n - 1) % n]], poly[idx[i]], poly[idx[(i + 1) % n]]);
                if (cr > bestCross) bestCross = cr, best = i;
            }
            if (bestCross > 0)
                tris.push_back(
                    {poly[idx[(best + n - 1) % n]], poly[idx[best]], poly[idx[(best + 1) % n]]});
            idx.erase(idx.begin() + long(best));
        }
    }
    if (idx.size() == 3 && Cross(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 0)
        tris.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    return tris;
}

struct EdgeHash {
    size_t operator()(const std::pair<P, P>& e) const {
        uint64_t h = uint64_t(e.first.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(e.first.y) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
        h ^= uint64_t(e.second.x) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(e.second.y) + (h << 6) + (h >> 2);
        return size_t(h);
    }
};
struct EdgeEq {
    bool operator()(const std::pair<P, P>& a, const std::pair<P, P>& b) const {
        return a.first == b.first && a.second == b.second;
    }
};

// Greedy merging of neighbouring convex pieces, smallest eligible piece first. A piece merges
// with the neighbour that gives the smallest convex union. With `rebalance`, a piece that
// cannot merge may instead be re-cut together with a neighbour into two convex pieces when
// that makes the smaller of them clearly bigger (a sliver beside a big piece becomes two
// middling pieces).
template <class Eligible>
void MergePieces(std::vector<Poly>& pieces, int maxVertices, bool rebalance, Eligible eligible) {
    std::vector<double> area(pieces.size());
    std::vector<bool> alive(pieces.size(), true), stuck(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) area[i] = Area2(pieces[i]);
    std::unordered_map<std::pair<P, P>, std::pair<size_t, size_t>, EdgeHash, EdgeEq> edges;
    auto index = [&](size_t i) {
        const Poly& p = pieces[i];
        for (size_t k = 0; k < p.size(); ++k) edges[{p[k], p[(k + 1) % p.size()]}] = {i, k};
    };
    for (size_t i = 0; i < pieces.size(); ++i) index(i);
    // Every re-cut strictly grows the smallest piece involved, but cap the work anyway.
    size_t budget = 50 * pieces.size() + 100;
    while (budget-- > 0) {
        size_t pick = SIZE_MAX;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (alive[i] && !stuck[i] && eligible(area[i]) &&
                (pick == SIZE_MAX || area[i] < area[pick]))
                pick = i;
        if (pick == SIZE_MAX) break;
        const Poly& a = pieces[pick];
        Poly best, splitA, splitB;
        size_t bestOther = SIZE_MAX, splitOther = SIZE_MAX;
        double bestArea = 0, splitMin = area[pick] * 1.5;
        for (size_t k = 0; k < a.size(); ++k) {
            auto it = edges.find({a[(k + 1) % a.size()], a[k]});
            if (it == edges.end()) continue;
            auto [j, kb] = it->second;
            if (j == pick || !alive[j]) continue;
            const Poly& b = pieces[j];
            if (kb >= b.size() || !(b[kb] == a[(k + 1) % a.size()]) ||
                !(b[(kb + 1) % b.size()] == a[k]))
                continue;  // stale entry
            double merged = area[pick] + area[j];
            if (bestOther != SIZE_MAX && merged >= bestArea) continue;
            Poly m = Join(a, k, b, kb);
            if (Fits(m, maxVertices)) {
                best = std::move(m);
                bestOther = j;
                bestArea = merged;
            } else if (rebalance && bestOther == SIZE_MAX) {
                Poly sa, sb;
                double mn = splitMin;
                if (BestChordSplit(m, maxVertices, sa, sb, mn) && mn > splitMin) {
                    splitA = std::move(sa);
                    splitB = std::move(sb);
                    splitMin = mn;
                    splitOther = j;
                }
            }
        }
        if (bestOther != SIZE_MAX) {
            alive[bestOther] = false;
            pieces[pick] = std::move(best);
            area[pick] = bestArea;
        } else if (splitOther != SIZE_MAX) {
            pieces[pick] = std::move(splitA);
            pieces[splitOther] = std::move(splitB);
            area[pick] = Area2(pieces[pick]);
            area[splitOther] = Area2(pieces[splitOther]);
            index(splitOther);
        } else {
            stuck[pick] = true;
            continue;
        }
        // Only what borders the changed pieces may have become mergeable.
        index(pick);
        auto release = [&](size_t i) {
            const Poly& p = pieces[i];
            for (size_t k = 0; k < p.size(); ++k) {
                auto it = edges.find({p[(k + 1) % p.size()], p[k]});
                if (it != edges.end()) stuck[it->second.first] = false;
            }
        };
        release(pick);
        if (splitOther != SIZE_MAX && bestOther == SIZE_MAX) release(splitOther);
    }
    std::vector<Poly> out;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (alive[i]) out.push_back(std::move(pieces[i]));
    pieces = std::move(out);
}

// Halves a convex piece along chords between opposite corners until every part fits.
void SplitConvex(const Poly& p, int maxVertices, std::vector<Poly>& out) {
    if (Corners(p) <= maxVertices) {
        out.push_back(p);
        return;
    }
    size_t n = p.size(), half = n / 2;
    Poly a(p.begin(), p.begin() + long(half) + 1);
    Poly b(p.begin() + long(half), p.end());
    b.push_back(p[0]);
    SplitConvex(a, maxVertices, out);
    SplitConvex(b, maxVertices, out);
}

void ConvexPieces(const Poly& part, int maxVertices, std::vector<Poly>& out) {
    if (part.size() < 3 || Area2(part) <= 0) return;
    if (IsConvex(part)) {
        SplitConvex(part, maxVertices, out);
        return;
    }
    std::vector<Poly> pieces = Triangulate(part);
    MergePieces(pieces, maxVertices, false, [](double) { return true; });
    for (auto& p : pieces) out.push_back(std::move(p));
}

// Cuts a convex piece by a straight line into two halves of equal area. The line is tried in
// four directions, longest extent first; a direction is used when both halves fit the vertex
// limit. False when none does. New vertices lie on the piece's edges.
bool BisectByArea(const Poly& p, int maxVertices, Poly& outA, Poly& outB) {
    int64_t x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (auto& v : p)
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
        y1 = std::max(y1, v.y);
    double dirs[4][2] = {{1, 0}, {0, 1}, {0.70710678, 0.70710678}, {0.70710678, -0.70710678}};
    if (y1 - y0 > x1 - x0) std::swap(dirs[0], dirs[1]);
    double total = Area2(p);
    for (auto& d : dirs) {
        // Keep the side where dot(v, d) <= c.
        auto clip = [&](double c, bool below) {
            Poly out;
            size_t n = p.size();
            for (size_t i = 0; i < n; ++i) {
                P a = p[i], b = p[(i + 1) % n];
                double da = (a.x * d[0] + a.y * d[1]) - c, db = (b.x * d[0] + b.y * d[1]) - c;
                if (!below) da = -da, db = -db;
                if (da <= 0) out.push_back(a);
                if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                    double t = da / (da - db);
                    out.push_back(
                        {std::llround(a.x + (b.x - a.x) * t), std::llround(a.y + (b.y - a.y) * t)});
                }
            }
            RemoveSpikes(out);
            return out;
        };
        double lo = 1e300, hi = -1e300;
        for (auto& v : p) {
            double dv = v.x * d[0] + v.y * d[1];
            lo = std::min(lo, dv), hi = std::max(hi, dv);
        }
        for (int it = 0; it < 50; ++it) {
            double mid = (lo + hi) / 2;
            Poly a = clip(mid, true);
            if ((a.size() >= 3 ? Area2(a) : 0) < total / 2)
                lo = mid;
            else
                hi = mid;
        }
        Poly a = clip((lo + hi) / 2, true), b = clip((lo + hi) / 2, false);
        if (a.size() >= 3 && b.size() >= 3 && Fits(a, maxVertices) && Fits(b, maxVertices)) {
            outA = std::move(a);
            outB = std::move(b);
            return true;
        }
    }
    return false;
}

// Pieces far bigger than the smallest ones are halved, so a region that had to keep a few
// small pieces (thin horns, notches) is not dominated by a few big ones. The reference is
// floored at a tenth of a grid cell so that one unavoidable crumb does not shatter the rest.
void BalanceLargePieces(std::vector<Poly>& pieces, int maxVertices, double cellArea2) {
    if (pieces.size() < 2) return;
    double smallest = 1e300;
    for (auto& q : pieces) smallest = std::min(smallest, Area2(q));
    double limit = 5 * std::max(smallest, 0.1 * cellArea2);
    for (int round = 0; round < 3; ++round) {
        std::vector<Poly> next;
        bool changed = false;
        for (auto& q : pieces) {
            Poly a, b;
            if (Area2(q) > limit && BisectByArea(q, maxVertices, a, b)) {
                next.push_back(std::move(a));
                next.push_back(std::move(b));
                changed = true;
            } else {
                next.push_back(std::move(q));
            }
        }
        pieces = std::move(next);
        if (!changed) break;
    }
}

}  // namespace

std::vector<PolygonPath> ConvexDecomposition::Decompose(const PolygonPath& outline,
                                                        int maxVertices) {
    ConvexDecompositionOptions options;
    options.maxVertices = maxVertices;
    return Decompose(std::vector<PolygonPath>{outline}, options);
}

std::vector<PolygonPath> ConvexDecomposition::Decompose(const std::vector<PolygonPath>& input,
                                                        const ConvexDecompositionOptions& options) {
    assert(options.maxVertices >= 3 && "ConvexDecomposition: maxVertices must be at least 3");
    std::vector<PolygonPath> paths;
    for (auto& path : input) {
        bool finite = std::all_of(path.begin(), path.end(),
                                  [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); });
        if (!finite) {
            Log::Warning("ConvexDecomposition: outline with a non-finite vertex ignored");
            continue;
        }
        if (path.size() >= 3) paths.push_back(path);
    }
    try {
        return DecomposeFinite(paths, options);
    } catch (const std::exception& e) {
        // Clipper reports coordinates beyond its range by throwing; nothing may escape.
        Log::Error(std::string("ConvexDecomposition: ") + e.what());
        return {};
    }
}

std::vector<PolygonPath> ConvexDecomposition::DecomposeFinite(
    const std::vector<PolygonPath>& paths, const ConvexDecompositionOptions& options) {
    int maxVertices = std::max(3, options.maxVertices);
    Rect bounds = Polygon::Bounds(paths);
    float extent = std::max(bounds.width, bounds.height);
    if (!(extent > 0) || !std::isfinite(extent)) return {};

    // About 2^28 units across the outline: fine enough that rounding is invisible in floats,
    // coarse enough that Clipper stays in its fast 62-bit range.
    Frame frame;
    frame.cx = bounds.Center().x;
    frame.cy = bounds.Center().y;
    frame.scale = double(1 << 28) / extent;

    CL::Paths input;
    for (auto& path : paths) {
        if (path.size() < 3) continue;
        CL::Path ip;
        for (auto& v : path) ip.push_back(frame.ToInt(v));
        input.push_back(std::move(ip));
    }
    CL::Paths normal;
    {
        CL::Clipper c;
        c.StrictlySimple(true);
        c.AddPaths(input, CL::ptSubject, true);
        auto rule = options.fillRule == FillRule::EvenOdd ? CL::pftEvenOdd : CL::pftNonZero;
        c.Execute(CL::ctUnion, normal, rule, rule);
    }
    double area = 0;
    for (auto& p : normal) area += CL::Area(p);
    if (area <= 0) return {};

    double cell = options.cellSize > 0 ? options.cellSize * frame.scale
                                       : std::sqrt(area / std::max(1, options.targetPieces));
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (auto& p : normal)
        for (auto& ip : p) {
            minX = std::min<int64_t>(minX, ip.X), maxX = std::max<int64_t>(maxX, ip.X);
            minY = std::min<int64_t>(minY, ip.Y), maxY = std::max<int64_t>(maxY, ip.Y);
        }
    // A grid of more than 64 x 64 cells would only cut the outline into dust.
    cell = std::max({cell, double(maxX - minX) / 64, double(maxY - minY) / 64, 1.0});
    // The grid's phase decides where slivers fall; a few phases are tried and the most
    // balanced result wins.
    int nx = std::max(1, int(std::ceil((maxX - minX) / cell))) + 1;
    int ny = std::max(1, int(std::ceil((maxY - minY) / cell))) + 1;
    double sliver = options.sliverRatio * cell * cell * 2;  // Area2 is twice the area
    std::vector<Poly> pieces;
    double bestScore = 0;
    const double phases[][2] = {{0.5, 0.5}, {0, 0}, {0.5, 0}, {0, 0.5}, {0.25, 0.25}, {0.75, 0.75}};
    int trials = (nx * ny <= 4) ? 2 : 6;
    for (int trial = 0; trial < trials; ++trial) {
        double gx0 = minX - cell * phases[trial][0], gy0 = minY - cell * phases[trial][1];
        std::vector<int64_t> xs(nx + 1), ys(ny + 1);
        for (int i = 0; i <= nx; ++i) xs[i] = std::llround(gx0 + i * cell);
        for (int j = 0; j <= ny; ++j) ys[j] = std::llround(gy0 + j * cell);
        xs.back() = std::max(xs.back(), maxX + 1);
        ys.back() = std::max(ys.back(), maxY + 1);
        std::vector<Poly> candidate;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (xs[i] > maxX || ys[j] > maxY || xs[i + 1] < minX || ys[j + 1] < minY) continue;
                std::vector<Poly> parts;
                for (auto& shape : Clip(normal, RectPath(xs[i], ys[j], xs[i + 1], ys[j + 1])))
                    RemoveHoles(shape, parts, 0);
                for (auto& part : parts) ConvexPieces(part, maxVertices, candidate);
            }
        MergePieces(candidate, maxVertices, true, [&](double a2) { return a2 < sliver; });
        double mn = 0, mx = 0;
        for (auto& q : candidate) {
            double a = Area2(q);
            mn = (mn == 0) ? a : std::min(mn, a);
            mx = std::max(mx, a);
        }
        // Smaller is better: spread of sizes first, piece count as a tie-break.
        double score = (mn > 0 ? mx / mn : 1e300) * (1 + 0.01 * double(candidate.size()));
        if (trial == 0 || score < bestScore) {
            bestScore = score;
            pieces = std::move(candidate);
        }
    }
    BalanceLargePieces(pieces, maxVertices, cell * cell * 2);

    std::vector<PolygonPath> out;
    out.reserve(pieces.size());
    for (auto& p : pieces) {
        PolygonPath w;
        w.reserve(p.size());
        for (auto& v : CornersOf(p)) w.push_back(frame.ToWorld(v));
        if (w.size() >= 3) out.push_back(std::move(w));
    }
    return out;
}

}  // namespace engine
