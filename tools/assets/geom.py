"""Path-data flattening and polygon tests shared by the generators and the checker."""
import math
import re

_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


class PathError(ValueError):
    pass


def subpaths(d, steps=16):
    """Flatten SVG path data into sub-paths: list of (points, closed).
    Supports M L H V C S Q T Z (absolute and relative); arcs are rejected because
    the game's path parser reads lines and cubic curves only."""
    toks = _TOKEN.findall(d)
    i = 0
    out = []
    cur = (0.0, 0.0)
    start = cur
    pts = None
    closed = False
    cmd = None
    last_c2 = None
    last_q = None

    def num():
        nonlocal i
        if i >= len(toks) or toks[i].isalpha():
            raise PathError("missing number in path data")
        v = float(toks[i])
        i += 1
        return v

    def flush():
        if pts is not None and len(pts) > 0:
            out.append((pts, closed))

    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
        elif cmd is None:
            raise PathError("path data must begin with a command")
        elif cmd in "Mm":
            cmd = "L" if cmd == "M" else "l"
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = (cur if rel else (0.0, 0.0))
        if c == "Z":
            if pts is not None:
                closed = True
                cur = start
                flush()
                pts = None
                closed = False
            last_c2 = last_q = None
            continue
        if c == "M":
            flush()
            cur = (ox + num(), oy + num())
            start = cur
            pts = [cur]
            closed = False
            last_c2 = last_q = None
            continue
        if pts is None:
            pts = [cur]
            start = cur
        if c == "L":
            cur = (ox + num(), oy + num())
            pts.append(cur)
            last_c2 = last_q = None
        elif c == "H":
            cur = ((ox if rel else 0.0) + num(), cur[1])
            pts.append(cur)
            last_c2 = last_q = None
        elif c == "V":
            cur = (cur[0], (oy if rel else 0.0) + num())
            pts.append(cur)
            last_c2 = last_q = None
        elif c in "CS":
            if c == "C":
                c1 = (ox + num(), oy + num())
            else:
                c1 = (2 * cur[0] - last_c2[0], 2 * cur[1] - last_c2[1]) if last_c2 else cur
            c2 = (ox + num(), oy + num())
            p = (ox + num(), oy + num())
            p0 = cur
            for k in range(1, steps + 1):
                u = k / steps
                a = (1 - u) ** 3
                b = 3 * (1 - u) ** 2 * u
                cc = 3 * (1 - u) * u * u
                e = u ** 3
                pts.append((a * p0[0] + b * c1[0] + cc * c2[0] + e * p[0],
                            a * p0[1] + b * c1[1] + cc * c2[1] + e * p[1]))
            cur = p
            last_c2 = c2
            last_q = None
        elif c in "QT":
            if c == "Q":
                q = (ox + num(), oy + num())
            else:
                q = (2 * cur[0] - last_q[0], 2 * cur[1] - last_q[1]) if last_q else cur
            p = (ox + num(), oy + num())
            p0 = cur
            for k in range(1, steps + 1):
                u = k / steps
                pts.append(((1 - u) ** 2 * p0[0] + 2 * (1 - u) * u * q[0] + u * u * p[0],
                            (1 - u) ** 2 * p0[1] + 2 * (1 - u) * u * q[1] + u * u * p[1]))
            cur = p
            last_q = q
            last_c2 = None
        elif c == "A":
            raise PathError("arc commands (A) are not supported; use cubic curves")
        else:
            raise PathError(f"unsupported path command {cmd}")
    flush()
    return out


def ellipse_points(cx, cy, rx, ry, n=96):
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n))
            for k in range(n)]


def area(poly):
    s = 0.0
    for k in range(len(poly)):
        x0, y0 = poly[k]
        x1, y1 = poly[(k + 1) % len(poly)]
        s += x0 * y1 - x1 * y0
    return abs(s) / 2.0


def dedupe(poly, eps=1e-6):
    out = []
    for p in poly:
        if not out or math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > eps:
            out.append(p)
    if len(out) > 1 and math.hypot(out[0][0] - out[-1][0], out[0][1] - out[-1][1]) <= eps:
        out.pop()
    return out


def _seg_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return (o1 * o2 < 0) and (o3 * o4 < 0)


def self_intersects(poly):
    """True when two non-adjacent edges of the closed polygon properly cross."""
    n = len(poly)
    edges = [(poly[k], poly[(k + 1) % n]) for k in range(n)]
    for i in range(n):
        a, b = edges[i]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            c, e = edges[j]
            if _seg_cross(a, b, c, e):
                return True
    return False


def point_in_poly(p, poly):
    x, y = p
    inside = False
    n = len(poly)
    for k in range(n):
        x0, y0 = poly[k]
        x1, y1 = poly[(k + 1) % n]
        if (y0 > y) != (y1 > y):
            xi = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if xi > x:
                inside = not inside
    return inside
