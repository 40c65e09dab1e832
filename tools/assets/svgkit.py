"""Small geometry and SVG-writing helpers shared by the content generators.

Every path is written with absolute M/L/C/Z commands only, so that the game's own
path-data parser (lines and cubic Beziers) reads exactly what librsvg renders.
Coordinates are rounded to one decimal place to keep the files readable and
byte-stable between runs.
"""
import math

K = 0.5522847498  # cubic Bezier handle length for a quarter circle


def f(v):
    """Format a coordinate: one decimal, no trailing '.0', no '-0'."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def pt(p):
    return f"{f(p[0])} {f(p[1])}"


class Path:
    """One continuous sub-path built from absolute segments."""

    def __init__(self, start):
        self.start = start
        self.cur = start
        self.parts = [f"M {pt(start)}"]

    def line(self, p):
        self.parts.append(f"L {pt(p)}")
        self.cur = p
        return self

    def curve(self, c1, c2, p):
        self.parts.append(f"C {pt(c1)} {pt(c2)} {pt(p)}")
        self.cur = p
        return self

    def arc(self, cx, cy, rx, ry, a0, a1, rot=0.0):
        """Elliptic arc from angle a0 to a1 (degrees, SVG screen orientation:
        0 = +x, 90 = +y i.e. downwards) as cubic segments of at most 90 degrees.
        The current point is assumed to be the arc's start."""
        n = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
        step = (a1 - a0) / n
        for i in range(n):
            t0 = math.radians(a0 + step * i)
            t1 = math.radians(a0 + step * (i + 1))
            h = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
            p0 = (math.cos(t0), math.sin(t0))
            p1 = (math.cos(t1), math.sin(t1))
            c1 = (p0[0] - h * p0[1], p0[1] + h * p0[0])
            c2 = (p1[0] + h * p1[1], p1[1] - h * p1[0])
            self.curve(_ell(cx, cy, rx, ry, rot, c1), _ell(cx, cy, rx, ry, rot, c2),
                       _ell(cx, cy, rx, ry, rot, p1))
        return self

    def d(self, close=False):
        return " ".join(self.parts) + (" Z" if close else "")


def _ell(cx, cy, rx, ry, rot, u):
    x, y = u[0] * rx, u[1] * ry
    r = math.radians(rot)
    return (cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r))


def ell_point(cx, cy, rx, ry, a, rot=0.0):
    t = math.radians(a)
    return _ell(cx, cy, rx, ry, rot, (math.cos(t), math.sin(t)))


def circle(cx, cy, r, start=-90.0, sweep=360.0):
    return ellipse(cx, cy, r, r, start, sweep)


def ellipse(cx, cy, rx, ry, start=-90.0, sweep=360.0, rot=0.0):
    p = Path(ell_point(cx, cy, rx, ry, start, rot))
    p.arc(cx, cy, rx, ry, start, start + sweep, rot)
    return p


def polyline(points):
    p = Path(points[0])
    for q in points[1:]:
        p.line(q)
    return p


def polygon_loop(points):
    """Closed polygon as an open path that returns to its first point (for strokes)."""
    return polyline(list(points) + [points[0]])


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom spline through the points, written as cubic Beziers."""
    pts = list(points)
    n = len(pts)
    p = Path(pts[0])
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6.0, p1[1] + (p2[1] - p0[1]) * tension / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6.0, p2[1] - (p3[1] - p1[1]) * tension / 6.0)
        p.curve(c1, c2, p2)
    return p


def rrect(x, y, w, h, r):
    """Rounded rectangle, clockwise from the top edge."""
    r = min(r, w / 2, h / 2)
    p = Path((x + r, y))
    p.line((x + w - r, y)).arc(x + w - r, y + r, r, r, -90, 0)
    p.line((x + w, y + h - r)).arc(x + w - r, y + h - r, r, r, 0, 90)
    p.line((x + r, y + h)).arc(x + r, y + h - r, r, r, 90, 180)
    p.line((x, y + r)).arc(x + r, y + r, r, r, 180, 270)
    return p


def star_points(cx, cy, ro, ri, n=5, start=-90.0):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(start + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def scallop_points(cx, cy, r, bumps, depth, start=-90.0, samples=8):
    """Points of a closed curve whose radius waves 'bumps' times (clouds, petals)."""
    pts = []
    total = bumps * samples
    for i in range(total):
        a = start + 360.0 * i / total
        w = abs(math.sin(math.pi * i / samples))
        rr = r + depth * w
        t = math.radians(a)
        pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    return pts


def cloud(cx, cy, w, h):
    """A friendly cloud: flat-ish bottom, three bumps on top. Clockwise from the
    bottom-left corner."""
    x0, x1 = cx - w / 2, cx + w / 2
    yb = cy + h / 2
    p = Path((x0 + h * 0.25, yb))
    # left end bump
    p.curve((x0 - h * 0.05, yb), (x0 - h * 0.05, cy - h * 0.1), (x0 + w * 0.18, cy - h * 0.05))
    p.curve((x0 + w * 0.16, cy - h * 0.55), (x0 + w * 0.45, cy - h * 0.65), (x0 + w * 0.52, cy - h * 0.3))
    p.curve((x0 + w * 0.6, cy - h * 0.75), (x0 + w * 0.9, cy - h * 0.55), (x0 + w * 0.82, cy - h * 0.05))
    p.curve((x1 + h * 0.05, cy - h * 0.1), (x1 + h * 0.05, yb), (x1 - h * 0.25, yb))
    p.line((x0 + h * 0.25, yb))
    return p


def heart(cx, cy, s):
    p = Path((cx, cy + s * 0.9))
    p.curve((cx - s * 0.2, cy + s * 0.7), (cx - s, cy + s * 0.2), (cx - s, cy - s * 0.3))
    p.curve((cx - s, cy - s * 0.9), (cx - s * 0.2, cy - s * 1.0), (cx, cy - s * 0.45))
    p.curve((cx + s * 0.2, cy - s * 1.0), (cx + s, cy - s * 0.9), (cx + s, cy - s * 0.3))
    p.curve((cx + s, cy + s * 0.2), (cx + s * 0.2, cy + s * 0.7), (cx, cy + s * 0.9))
    return p


def wave(x0, x1, y, amp, n):
    """Open wavy line from x0 to x1 with n half-waves."""
    p = Path((x0, y))
    dx = (x1 - x0) / n
    for i in range(n):
        a = -amp if i % 2 == 0 else amp
        xa = x0 + dx * i
        p.curve((xa + dx * 0.35, y + a), (xa + dx * 0.65, y + a), (xa + dx, y))
    return p


# ---------------------------------------------------------------------------
# SVG element writers


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("__", ":").replace("_", "-")
        out.append(f'{k}="{v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def svg_doc(width, height, body, comment=None, extra=""):
    head = '<?xml version="1.0" encoding="UTF-8"?>\n'
    if comment:
        head += f"<!-- {comment} -->\n"
    return (head + f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"{extra}>\n' + body + "</svg>\n")


def group(gid, items, indent="  ", **kw):
    a = attrs(id=gid, **kw)
    inner = "".join(f"{indent}  {i}\n" for i in items)
    return f"{indent}<g {a}>\n{inner}{indent}</g>\n"
