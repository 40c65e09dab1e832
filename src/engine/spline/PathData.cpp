/*
 * Parses SVG path text into sub-paths of lines and cubic curves, and evaluates, transforms and
 * flattens them. Parser walks the text once, carrying the current point, the open sub-path and the
 * last control point from command to command. Quadratics are raised to cubics and arcs are cut
 * into cubics by AppendArc, so the other code meets just two segment kinds. Each parsed segment
 * starts where the previous one ended, and Flatten relies on this by emitting end points only.
 * After a syntax error the result still holds the sub-paths read so far, with the position and
 * reason.
 */
#include "engine/spline/PathData.h"

#include <charconv>
#include <cmath>

namespace engine {

// A line uses only p0 and p3. A cubic weights its four points with Bernstein factors that sum to
// 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Vec2 PathSegment::Evaluate(float t) const {
    if (kind == Kind::Line) return Vec2::Lerp(p0, p3, t);
    float u = 1.f - t;
    float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
            b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// The rate of change per unit of t, not a unit tangent. On a cubic it is zero at an end whose
// control point coincides with it, so check the length before normalising.
Vec2 PathSegment::Derivative(float t) const {
    if (kind == Kind::Line) return p3 - p0;
    float u = 1.f - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

// An affine map of the control points gives exactly the mapped curve, so nothing needs resampling.
PathSegment PathSegment::Transformed(const Affine& m) const {
    return {kind, m.Apply(p0), m.Apply(p1), m.Apply(p2), m.Apply(p3)};
}

SubPath SubPath::Transformed(const Affine& m) const {
    SubPath out;
    out.start = m.Apply(start);
    out.closed = closed;
    out.segments.reserve(segments.size());
    for (auto& s : segments) out.segments.push_back(s.Transformed(m));
    return out;
}

namespace {

float DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.Length();
    // With a and b at the same place, as in a curve that returns to its start, there is no line
    // direction, so the distance to the point is used.
    if (len < 1e-12f) return Vec2::Distance(p, a);
    // The cross product is the base times the height: for a = (0,0), b = (10,0), p = (3,4) it is
    // 40, and 40 / 10 gives 4.
    return std::fabs(Vec2::Cross(d, p - a)) / len;
}

void FlattenCubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tol, int depth,
                  std::vector<Vec2>& out) {
    // The curve strays no farther from the chord's line than its controls do, so testing those two
    // is enough. The depth limit caps one cubic at 65536 points. Only p3 is emitted, because p0 is
    // already in the output.
    if (depth >= 16 || std::max(DistanceToLine(p1, p0, p3), DistanceToLine(p2, p0, p3)) <= tol) {
        out.push_back(p3);
        return;
    }
    // de Casteljau split at 0.5
    Vec2 p01 = (p0 + p1) * 0.5f, p12 = (p1 + p2) * 0.5f, p23 = (p2 + p3) * 0.5f;
    Vec2 p012 = (p01 + p12) * 0.5f, p123 = (p12 + p23) * 0.5f;
    Vec2 mid = (p012 + p123) * 0.5f;
    // The first half goes first so that the points come out in path order; mid is the end of one
    // half and the start of the other.
    FlattenCubic(p0, p01, p012, mid, tol, depth + 1, out);
    FlattenCubic(mid, p123, p23, p3, tol, depth + 1, out);
}

}  // namespace

std::vector<Vec2> SubPath::Flatten(float tolerance) const {
    // The floor keeps a zero or negative tolerance from driving each curve to the depth limit.
    float tol = std::max(tolerance, 1e-6f);
    std::vector<Vec2> out;
    out.push_back(start);
    for (auto& s : segments) {
        if (s.kind == PathSegment::Kind::Line)
            out.push_back(s.p3);
        else
            FlattenCubic(s.p0, s.p1, s.p2, s.p3, tol, 0, out);
    }
    // A closed outline does not repeat its first point: "M0 0H10V10H0Z" gives 4 points, not 5.
    // Users of the list must join last to first themselves.
    if (closed && out.size() > 1 && Vec2::Distance(out.front(), out.back()) < 1e-6f) out.pop_back();
    return out;
}

std::string PathParseStatus::Describe() const {
    if (ok) return "ok";
    return "at " + std::to_string(position) + ": " + reason;
}

void PathData::AppendArc(std::vector<PathSegment>& out, Vec2 from, float rxf, float ryf,
                         float xAxisRotationDeg, bool largeArc, bool sweep, Vec2 to) {
    // Endpoint-to-centre conversion (SVG 1.1 implementation notes F.6.5), in double precision
    // because the radius correction is sensitive to cancellation.
    if (from == to) return;
    // The sign of a radius is ignored, and a radius of practically zero turns the arc into a
    // straight line.
    double rx = std::fabs(double(rxf)), ry = std::fabs(double(ryf));
    if (rx < 1e-12 || ry < 1e-12) {
        out.push_back(PathSegment::MakeLine(from, to));
        return;
    }
    double phi = double(xAxisRotationDeg) * 3.14159265358979323846 / 180.0;
    double cphi = std::cos(phi), sphi = std::sin(phi);
    // Half the vector between the ends, turned into the ellipse's own axes, so the centre can be
    // solved with the midpoint as origin.
    double dx2 = (double(from.x) - to.x) / 2, dy2 = (double(from.y) - to.y) / 2;
    double x1p = cphi * dx2 + sphi * dy2;
    double y1p = -sphi * dx2 + cphi * dy2;
    // Above 1 the radii are too small to reach both ends, and scaling by the root makes them just
    // fit. From (0,0) to (10,0) with radii 4, lambda is 25 / 16 = 1.5625, the scale is 1.25 and
    // the radii become 5.
    double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // Rounding can leave num slightly below zero, notably after the radii were scaled up; the
    // clamp keeps NaN out of the centre.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both ends, and the flags choose one. From (0,0) to (6,0) with
    // radii 5, coef is 4/3: the centre is (3,4) when the flags differ and (3,-4) when they are
    // equal.
    if (largeArc == sweep) coef = -coef;
    double cxp = coef * (rx * y1p / ry);
    double cyp = coef * -(ry * x1p / rx);
    double cx = cphi * cxp - sphi * cyp + (double(from.x) + to.x) / 2;
    double cy = sphi * cxp + cphi * cyp + (double(from.y) + to.y) / 2;

    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    double theta1 = angle(1, 0, ux, uy);
    double dtheta = angle(ux, uy, vx, vy);
    const double twoPi = 2 * 3.14159265358979323846;
    // atan2 gives the shorter way round, so a turn against the sweep flag is replaced by its
    // complement. In the example with centre (3,4) the turn is about 73.7 degrees; with sweep off
    // it becomes -286.3 and takes four pieces.
    if (!sweep && dtheta > 0) dtheta -= twoPi;
    if (sweep && dtheta < 0) dtheta += twoPi;

    // One cubic per quarter turn at most keeps the radial error below 0.03 %.
    int n = std::max(1, int(std::ceil(std::fabs(dtheta) / (twoPi / 4) - 1e-9)));
    // The 1e-9 above stops rounding from adding a piece to an exact multiple of a quarter turn, so
    // a half circle takes two.
    double step = dtheta / n;
    // Length of the control arms along the tangent for a unit circle, about 0.5523 for a quarter
    // turn. It carries the sign of step, so the arms point along the direction of travel.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t, double ox, double oy) {
        // ellipse point plus offset (ox, oy) in the ellipse's unit frame
        double ex = rx * (std::cos(t) + ox), ey = ry * (std::sin(t) + oy);
        return Vec2{float(cx + cphi * ex - sphi * ey), float(cy + sphi * ex + cphi * ey)};
    };
    Vec2 prev = from;
    for (int i = 0; i < n; ++i) {
        double t0 = theta1 + step * i, t1 = t0 + step;
        Vec2 c1 = point(t0, -k * std::sin(t0), k * std::cos(t0));
        Vec2 c2 = point(t1, k * std::sin(t1), -k * std::cos(t1));
        // The last piece ends on `to` itself, not on a computed point, because the parser
        // continues from exactly that value.
        Vec2 end = (i == n - 1) ? to : point(t1, 0, 0);
        // Keep the chain exactly connected despite float rounding of the computed points.
        Vec2 delta = prev - point(t0, 0, 0);
        out.push_back(PathSegment::MakeCubic(prev, c1 + delta, c2, end));
        prev = end;
    }
}

namespace {

// Good for one Run. On a failure pos_ stands at the token that was not accepted, which is what the
// status reports.
class Parser {
  public:
    explicit Parser(std::string_view s) : s_(s) {}

    PathParseResult Run() {
        PathParseResult result;
        SkipSeparators(false);
        // Blank text yields no sub-paths instead of the moveto error.
        if (pos_ >= s_.size()) return result;
        char cmd = 0;
        while (true) {
            SkipSeparators(false);
            if (pos_ >= s_.size()) break;
            char c = s_[pos_];
            if (IsCommand(c)) {
                if (cmd == 0 && c != 'M' && c != 'm')
                    return Fail(result, "path data must start with a moveto command");
                cmd = c;
                ++pos_;
            } else if (cmd == 0) {
                return Fail(result, "path data must start with a moveto command");
            } else if (!StartsNumber(c) && c != ',') {
                // A comma passes the test above because Number skips one before its digits, as
                // between the pairs of "L1 2,3 4".
                return Fail(result, std::string("unexpected character '") + c + "'");
            } else if (cmd == 'Z' || cmd == 'z') {
                // Closepath reads no arguments, so repeating it here would never advance pos_ and
                // the loop would not end.
                return Fail(result, "numbers after closepath");
            }
            // A command letter followed by its first argument set; later sets repeat it.
            if (!Execute(cmd, result)) return Fail(result, error_);
            // Further pairs after a moveto are lines: "M0 0 10 0" moves to (0,0) and draws to
            // (10,0). Lower case stays relative.
            if (cmd == 'M') cmd = 'L';
            if (cmd == 'm') cmd = 'l';
        }
        FinishSubPath(result);
        return result;
    }

  private:
    static bool IsCommand(char c) {
        switch (c) {
            case 'M':
            case 'm':
            case 'L':
            case 'l':
            case 'H':
            case 'h':
            case 'V':
            case 'v':
            case 'C':
            case 'c':
            case 'S':
            case 's':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
            case 'A':
            case 'a':
            case 'Z':
            case 'z':
                return true;
            default:
                return false;
        }
    }
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool StartsNumber(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.'; }

    // Whitespace and at most one comma (when `allowComma`; a comma is only legal between
    // arguments).
    void SkipSeparators(bool allowComma) {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
        if (allowComma && pos_ < s_.size() && s_[pos_] == ',') {
            ++pos_;
            while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
        }
    }

    // Finds the extent of the number first, so values may touch: "10-5" reads as 10 and -5,
    // "1.5.5" as 1.5 and .5.
    bool Number(float& out) {
        SkipSeparators(true);
        size_t start = pos_, p = pos_;
        if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
        // Counts digits on both sides of the point, so "5." and ".5" pass while a lone "." or sign
        // fails.
        size_t digits = 0;
        while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
        if (p < s_.size() && s_[p] == '.') {
            ++p;
            while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
        }
        if (digits == 0) {
            error_ = "expected a number";
            return false;
        }
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            size_t q = p + 1;
            if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
            // An "e" without digits after it is not an exponent; it stays unread and the number
            // ends before it.
            if (q < s_.size() && IsDigit(s_[q])) {
                while (q < s_.size() && IsDigit(s_[q])) ++q;
                p = q;
            }
        }
        // from_chars rejects a leading '+'.
        size_t parseFrom = (s_[start] == '+') ? start + 1 : start;
        double v = 0;
        auto [ptr, ec] = std::from_chars(s_.data() + parseFrom, s_.data() + p, v);
        // The 1e30 limit also keeps the conversion to float below from overflowing.
        if (ec != std::errc() || ptr != s_.data() + p || !std::isfinite(v) || std::fabs(v) > 1e30) {
            error_ = "number out of range";
            return false;
        }
        out = float(v);
        pos_ = p;
        return true;
    }

    bool Flag(bool& out) {
        SkipSeparators(true);
        // Takes exactly one character, since flags may run into what follows: in "a5 5 0 0110 0"
        // the flags are 0 and 1 and the next number is 10.
        if (pos_ < s_.size() && (s_[pos_] == '0' || s_[pos_] == '1')) {
            out = s_[pos_] == '1';
            ++pos_;
            return true;
        }
        error_ = "expected an arc flag (0 or 1)";
        return false;
    }

    bool Numbers(float* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!Number(v[i])) return false;
        return true;
    }

    // A moveto with nothing drawn after it is still kept, as a sub-path without segments.
    void FinishSubPath(PathParseResult& r) {
        if (open_) {
            r.subPaths.push_back(std::move(current_));
            current_ = {};
            open_ = false;
        }
    }

    void EnsureOpen() {
        // Drawing after Z without a moveto starts a new sub-path at the last start point.
        if (!open_) {
            current_ = {};
            current_.start = cur_;
            open_ = true;
        }
    }

    void AddLine(Vec2 to) {
        EnsureOpen();
        current_.segments.push_back(PathSegment::MakeLine(cur_, to));
        cur_ = to;
    }
    void AddCubic(Vec2 c1, Vec2 c2, Vec2 to) {
        EnsureOpen();
        current_.segments.push_back(PathSegment::MakeCubic(cur_, c1, c2, to));
        cur_ = to;
    }

    // Each case reads its whole argument set before it changes the path, so a command cut short
    // adds nothing. False means error_ holds the reason.
    bool Execute(char cmd, PathParseResult& r) {
        bool rel = cmd >= 'a' && cmd <= 'z';
        Vec2 base = rel ? cur_ : Vec2{};
        char up = rel ? char(cmd - 32) : cmd;
        float v[7];
        switch (up) {
            case 'M': {
                if (!Numbers(v, 2)) return false;
                FinishSubPath(r);
                cur_ = base + Vec2{v[0], v[1]};
                // Kept apart from current_, which is emptied when the sub-path is finished, so
                // that Z can still return here.
                subStart_ = cur_;
                current_ = {};
                current_.start = cur_;
                open_ = true;
                lastCtrl_ = cur_;
                lastKind_ = 0;
                return true;
            }
            case 'L':
                if (!Numbers(v, 2)) return false;
                AddLine(base + Vec2{v[0], v[1]});
                lastKind_ = 0;
                return true;
            case 'H':
                if (!Numbers(v, 1)) return false;
                AddLine({rel ? cur_.x + v[0] : v[0], cur_.y});
                lastKind_ = 0;
                return true;
            case 'V':
                if (!Numbers(v, 1)) return false;
                AddLine({cur_.x, rel ? cur_.y + v[0] : v[0]});
                lastKind_ = 0;
                return true;
            case 'C': {
                if (!Numbers(v, 6)) return false;
                Vec2 c2 = base + Vec2{v[2], v[3]};
                AddCubic(base + Vec2{v[0], v[1]}, c2, base + Vec2{v[4], v[5]});
                lastCtrl_ = c2;
                lastKind_ = 'C';
                return true;
            }
            case 'S': {
                if (!Numbers(v, 4)) return false;
                // Mirrors the previous second control about the current point for a smooth join:
                // at (10,0) after a control at (10,5), it is (10,-5). After any other command the
                // control is the current point itself.
                Vec2 c1 = lastKind_ == 'C' ? cur_ * 2.f - lastCtrl_ : cur_;
                Vec2 c2 = base + Vec2{v[0], v[1]};
                AddCubic(c1, c2, base + Vec2{v[2], v[3]});
                lastCtrl_ = c2;
                lastKind_ = 'C';
                return true;
            }
            case 'Q':
            case 'T': {
                Vec2 q, to;
                if (up == 'Q') {
                    if (!Numbers(v, 4)) return false;
                    q = base + Vec2{v[0], v[1]};
                    to = base + Vec2{v[2], v[3]};
                } else {
                    if (!Numbers(v, 2)) return false;
                    q = lastKind_ == 'Q' ? cur_ * 2.f - lastCtrl_ : cur_;
                    to = base + Vec2{v[0], v[1]};
                }
                // Degree elevation: the cubic's controls lie 2/3 of the way to the quad control.
                Vec2 from = cur_;
                // From (0,0) through (3,6) to (6,0), the cubic's controls are (2,4) and (4,4).
                AddCubic(from + (q - from) * (2.f / 3.f), to + (q - to) * (2.f / 3.f), to);
                // Stores the quadratic control, not a cubic one, because a following T reflects
                // this point.
                lastCtrl_ = q;
                lastKind_ = 'Q';
                return true;
            }
            case 'A': {
                bool large = false, sweep = false;
                if (!Numbers(v, 3) || !Flag(large) || !Flag(sweep) || !Numbers(v + 3, 2))
                    return false;
                Vec2 to = base + Vec2{v[3], v[4]};
                // AppendArc writes straight into the segments without going through AddLine or
                // AddCubic, so the sub-path must be opened here.
                EnsureOpen();
                PathData::AppendArc(current_.segments, cur_, v[0], v[1], v[2], large, sweep, to);
                cur_ = to;
                lastKind_ = 0;
                return true;
            }
            case 'Z': {
                if (open_) {
                    // The closing line is left out when the pen is already exactly at the start,
                    // which avoids a zero-length segment.
                    if (!(cur_ == current_.start))
                        current_.segments.push_back(PathSegment::MakeLine(cur_, current_.start));
                    current_.closed = true;
                    FinishSubPath(r);
                }
                // Runs even with no sub-path open, so a second Z in a row is harmless and later
                // drawing starts from this point.
                cur_ = subStart_;
                lastKind_ = 0;
                return true;
            }
        }
        error_ = "unknown command";
        return false;
    }

    PathParseResult& Fail(PathParseResult& r, const std::string& reason) {
        // Keeps the segments read before the error, so the unfinished sub-path is returned too.
        FinishSubPath(r);
        r.status.ok = false;
        r.status.position = pos_;
        r.status.reason = reason;
        return r;
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
    // lastCtrl_ is only read when lastKind_ matches the curve family, so commands that draw no
    // Bezier curve just reset lastKind_.
    Vec2 cur_, subStart_, lastCtrl_;
    char lastKind_ = 0;  // 'C' after C/S, 'Q' after Q/T: what S and T may reflect
    SubPath current_;
    // True while current_ holds a sub-path not yet moved into the result.
    bool open_ = false;
};

}  // namespace

PathParseResult PathData::Parse(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace engine
