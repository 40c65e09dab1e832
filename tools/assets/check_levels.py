#!/usr/bin/env python3
"""Validate drawing levels and album pictures against the content format
(docs/CONTENT.md). Exit status 1 and one line per problem when anything is wrong.

Usage: check_levels.py [ASSETS_DIR]   (default: the repository's assets/)
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from geom import PathError, area, dedupe, ellipse_points, self_intersects, subpaths  # noqa: E402

NS = "{http://www.w3.org/2000/svg}"
HEX = re.compile(r"^#[0-9A-Fa-f]{6}$")
SHAPES = ("path", "circle", "ellipse", "rect", "polygon")


def tag(e):
    return e.tag[len(NS):] if e.tag.startswith(NS) else e.tag


def num(e, name, default=None):
    v = e.get(name)
    if v is None:
        if default is None:
            raise ValueError(f"missing attribute {name}")
        return default
    return float(v)


def shape_polygon(e):
    """Closed outline of a region element, or raise ValueError."""
    t = tag(e)
    if t == "path":
        subs = subpaths(e.get("d", ""))
        if len(subs) != 1:
            raise ValueError(f"has {len(subs)} sub-paths, needs exactly 1")
        pts, closed = subs[0]
        if not closed:
            raise ValueError("path is not closed (no Z)")
        return dedupe(pts)
    if t == "circle":
        r = num(e, "r")
        return ellipse_points(num(e, "cx", 0.0), num(e, "cy", 0.0), r, r)
    if t == "ellipse":
        return ellipse_points(num(e, "cx", 0.0), num(e, "cy", 0.0), num(e, "rx"), num(e, "ry"))
    if t == "rect":
        x, y, w, h = num(e, "x", 0.0), num(e, "y", 0.0), num(e, "width"), num(e, "height")
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    if t == "polygon":
        vals = [float(v) for v in re.split(r"[\s,]+", e.get("points", "").strip()) if v]
        if len(vals) < 6 or len(vals) % 2:
            raise ValueError("polygon needs at least three x,y pairs")
        return dedupe(list(zip(vals[0::2], vals[1::2])))
    raise ValueError(f"<{t}> is not a region shape")


def viewbox(root):
    vb = [float(v) for v in root.get("viewBox", "").replace(",", " ").split()]
    if len(vb) != 4:
        raise ValueError("root <svg> has no viewBox")
    return vb


def no_classes_or_text(root, errs, where):
    for e in root.iter():
        if e.get("class") is not None:
            errs.append(f"{where}: element <{tag(e)}> uses a CSS class")
        if tag(e) in ("text", "style", "tspan"):
            errs.append(f"{where}: <{tag(e)}> elements are not allowed")


def check_region(e, errs, where, vb, min_frac):
    rid = e.get("id", "?")
    fill = e.get("fill", "")
    pal = e.get("data-palette", "")
    colours = [c.strip() for c in pal.split(",") if c.strip()]
    if not HEX.match(fill):
        errs.append(f"{where} {rid}: fill {fill!r} is not #RRGGBB")
    if not 3 <= len(colours) <= 6:
        errs.append(f"{where} {rid}: palette has {len(colours)} colours, needs 3-6")
    bad = [c for c in colours if not HEX.match(c)]
    if bad:
        errs.append(f"{where} {rid}: palette colours {bad} are not #RRGGBB")
    if len({c.upper() for c in colours}) != len(colours):
        errs.append(f"{where} {rid}: palette repeats a colour")
    if fill.upper() not in {c.upper() for c in colours}:
        errs.append(f"{where} {rid}: fill {fill} is not in its palette")
    try:
        poly = shape_polygon(e)
    except (ValueError, PathError) as ex:
        errs.append(f"{where} {rid}: {ex}")
        return None
    if self_intersects(poly):
        errs.append(f"{where} {rid}: outline crosses itself")
    a = area(poly)
    total = vb[2] * vb[3]
    if min_frac and a < min_frac * total:
        errs.append(f"{where} {rid}: area {a / total:.2%} of the picture is below {min_frac:.0%}")
    x0, y0, x1, y1 = vb[0], vb[1], vb[0] + vb[2], vb[1] + vb[3]
    if any(not (x0 - 0.5 <= x <= x1 + 0.5 and y0 - 0.5 <= y <= y1 + 0.5) for x, y in poly):
        errs.append(f"{where} {rid}: leaves the viewBox")
    return fill.upper()


def check_level(path):
    errs = []
    where = path
    try:
        root = ET.parse(path).getroot()
        vb = viewbox(root)
    except (ET.ParseError, ValueError) as ex:
        return [f"{where}: {ex}"]
    if vb[2] > vb[3]:
        errs.append(f"{where}: viewBox is landscape; use square or portrait")
    no_classes_or_text(root, errs, where)
    groups = {g.get("id"): g for g in root.iter(NS + "g") if g.get("id")}
    strokes = groups.get("strokes")
    regions = groups.get("regions")
    if strokes is None:
        errs.append(f"{where}: no <g id=\"strokes\">")
    else:
        paths = [e for e in strokes if tag(e) == "path"]
        if len(list(strokes)) != len(paths):
            errs.append(f"{where}: strokes group holds elements other than <path>")
        if not 3 <= len(paths) <= 8:
            errs.append(f"{where}: {len(paths)} strokes, needs 3-8")
        for k, e in enumerate(paths, 1):
            sid = e.get("id")
            if sid != f"s{k}":
                errs.append(f"{where}: stroke {k} has id {sid!r}, expected 's{k}'")
            if e.get("fill") != "none" or (e.get("stroke") or "").upper() != "#222222":
                errs.append(f"{where} {sid}: needs stroke=\"#222222\" fill=\"none\"")
            try:
                subs = subpaths(e.get("d", ""))
                if len(subs) != 1:
                    errs.append(f"{where} {sid}: {len(subs)} sub-paths, needs exactly 1")
                elif len(subs[0][0]) < 2:
                    errs.append(f"{where} {sid}: empty stroke")
            except PathError as ex:
                errs.append(f"{where} {sid}: {ex}")
    if regions is None:
        errs.append(f"{where}: no <g id=\"regions\">")
    else:
        shapes = [e for e in regions if tag(e) in SHAPES]
        if len(list(regions)) != len(shapes):
            errs.append(f"{where}: regions group holds elements that are not shapes")
        if not 3 <= len(shapes) <= 10:
            errs.append(f"{where}: {len(shapes)} regions, needs 3-10")
        for k, e in enumerate(shapes, 1):
            if e.get("id") != f"r{k}":
                errs.append(f"{where}: region {k} has id {e.get('id')!r}, expected 'r{k}'")
            check_region(e, errs, where, vb, 0.02)
    return errs


def check_album(path):
    errs = []
    where = path
    try:
        root = ET.parse(path).getroot()
        vb = viewbox(root)
    except (ET.ParseError, ValueError) as ex:
        return [f"{where}: {ex}"]
    no_classes_or_text(root, errs, where)
    tops = [g for g in root if tag(g) == "g"]
    layers = [g for g in tops if (g.get("id") or "").startswith("layer")]
    if not 3 <= len(layers) <= 6:
        errs.append(f"{where}: {len(layers)} layers, needs 3-6")
    for k, g in enumerate(layers, 1):
        if g.get("id") != f"layer{k}":
            errs.append(f"{where}: layer {k} has id {g.get('id')!r}, expected 'layer{k}'")
        shapes = [e for e in g if tag(e) in SHAPES]
        if not shapes:
            errs.append(f"{where} {g.get('id')}: no regions")
        fills = {check_region(e, errs, f"{where} {g.get('id')}", vb, 0.0) for e in shapes}
        fills.discard(None)
        if shapes and not fills:
            errs.append(f"{where} {g.get('id')}: no closed region to paint")
        if len(fills) > 1:
            errs.append(f"{where} {g.get('id')}: regions of one layer must share one fill, got {sorted(fills)}")
        lc = (g.get("data-color") or "").upper()
        if not lc:
            errs.append(f"{where} {g.get('id')}: no data-color (the layer's colour)")
        elif fills and lc not in fills:
            errs.append(f"{where} {g.get('id')}: data-color {lc!r} differs from its regions' fill")
    outline = [g for g in tops if g.get("id") == "outline"]
    if len(outline) != 1:
        errs.append(f"{where}: needs exactly one top-level <g id=\"outline\">")
    elif tops.index(outline[0]) < max((tops.index(g) for g in layers), default=-1):
        errs.append(f"{where}: outline must come after the layers (drawn on top)")
    return errs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    levels = sorted(glob.glob(os.path.join(root, "levels", "*", "*.svg")))
    albums = sorted(glob.glob(os.path.join(root, "album", "*.svg")))
    errs = []
    for p in levels:
        errs += check_level(p)
    for p in albums:
        errs += check_album(p)
    for e in errs:
        print(e)
    print(f"checked {len(levels)} levels and {len(albums)} album pictures: "
          f"{'OK' if not errs else str(len(errs)) + ' problem(s)'}")
    return 1 if errs else 0


if __name__ == "__main__":
    sys.exit(main())
