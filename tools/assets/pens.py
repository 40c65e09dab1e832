"""Source of the pen skins: assets/pens/pen_NN.svg (in-game skin) and
assets/pens/icons/pen_NN.svg, pen_NN_progress.svg (shop and progress pictures).

A skin is 256 x 256 px, drawn pointing down-left with the writing tip at
TIP = (24, 232) px; it has three top-level groups painted in this order:
  body     fixed colours of the skin
  tint     white parts that the game multiplies by the current pen colour
  outline  line art on top
"""
import os

import svgkit as K

TIP = (24, 232)
SIZE = 256
LINE = 'stroke="#222222" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'

# id, kind, main colour, dark colour, natural tip colour, name
PENS = [
    (0, "pencil", "#FFD23F", "#E0A800", "#444444", "Sunny Pencil"),
    (1, "crayon", "#E8453C", "#A8261F", "#E8453C", "Red Crayon"),
    (2, "marker", "#3A7BD5", "#24508F", "#3A7BD5", "Blue Marker"),
    (3, "pencil", "#3FB562", "#2E7D4F", "#444444", "Leaf Pencil"),
    (4, "crayon", "#8E5CC8", "#5E3A8C", "#8E5CC8", "Purple Crayon"),
    (5, "marker", "#FF7BAC", "#C94C7C", "#FF7BAC", "Pink Marker"),
    (6, "brush", "#A0643C", "#6E4224", "#F7931E", "Paint Brush"),
    (7, "rainbow", "#E8453C", "#A8261F", "#444444", "Rainbow Pencil"),
    (8, "marker", "#F7931E", "#B8650A", "#F7931E", "Orange Marker"),
    (9, "crayon", "#2EC4B6", "#1D8A80", "#2EC4B6", "Sea Crayon"),
]


def shapes(kind, main, dark):
    """Pen along +x from the tip at x=0, half-width 24. Returns (body, tint, outline)
    lists of SVG elements in local coordinates."""
    body, tint, line = [], [], []
    w = 24
    if kind in ("pencil", "rainbow"):
        tint.append('<path d="M 0 0 L 22 -9 L 22 9 Z" fill="#FFFFFF"/>')
        body.append(f'<path d="M 22 -9 L 62 -{w} L 62 {w} L 22 9 Z" fill="#F5D6A8"/>')
        if kind == "rainbow":
            cols = ["#E8453C", "#F7931E", "#FFD23F", "#3FB562", "#3A7BD5", "#8E5CC8"]
            band = 2 * w / len(cols)
            for k, c in enumerate(cols):
                body.append(f'<rect x="62" y="{K.f(-w + k * band)}" width="176" height="{K.f(band)}" fill="{c}"/>')
        else:
            body.append(f'<rect x="62" y="-{w}" width="176" height="{2 * w}" fill="{main}"/>')
            body.append(f'<rect x="62" y="-8" width="176" height="16" fill="{dark}" opacity="0.35"/>')
        body.append(f'<rect x="238" y="-{w}" width="20" height="{2 * w}" fill="#B8C2CC"/>')
        body.append(f'<path d="M 258 -{w} L 276 -{w} C 290 -{w} 290 {w} 276 {w} L 258 {w} Z" fill="#FF9FBF"/>')
        line.append(f'<path d="M 0 0 L 62 -{w} L 276 -{w} C 290 -{w} 290 {w} 276 {w} L 62 {w} Z" fill="none" {LINE}/>')
        line.append(f'<path d="M 22 -9 L 22 9 M 62 -{w} L 62 {w} M 238 -{w} L 238 {w} M 258 -{w} L 258 {w}" fill="none" {LINE}/>')
    elif kind == "crayon":
        tint.append(f'<path d="M 6 -6 C 2 -3 2 3 6 6 L 44 {w - 4} L 44 -{w - 4} Z" fill="#FFFFFF"/>')
        body.append(f'<rect x="44" y="-{w}" width="200" height="{2 * w}" rx="6" fill="{main}"/>')
        body.append(f'<path d="M 80 -{w} L 210 -{w} L 210 {w} L 80 {w} Z" fill="#FFFFFF" opacity="0.85"/>')
        zig = "M 86 -10 L 100 6 L 114 -10 L 128 6 L 142 -10 L 156 6 L 170 -10 L 184 6 L 198 -10"
        body.append(f'<path d="{zig}" fill="none" stroke="{main}" stroke-width="7" stroke-linejoin="round"/>')
        line.append(f'<path d="M 6 -6 C 2 -3 2 3 6 6 L 44 {w - 4} L 44 {w} L 238 {w} C 246 {w} 246 -{w} 238 -{w} '
                    f'L 44 -{w} L 44 -{w - 4} Z" fill="none" {LINE}/>')
        line.append(f'<path d="M 44 -{w} L 44 {w} M 80 -{w} L 80 {w} M 210 -{w} L 210 {w}" fill="none" {LINE}/>')
    elif kind == "marker":
        tint.append('<path d="M 0 -4 C 0 -10 6 -12 10 -12 L 30 -14 L 30 14 L 10 12 C 6 12 0 10 0 4 Z" fill="#FFFFFF"/>')
        body.append('<rect x="30" y="-18" width="24" height="36" fill="#D5DCE3"/>')
        body.append(f'<rect x="54" y="-{w + 2}" width="150" height="{2 * w + 4}" rx="8" fill="{main}"/>')
        body.append(f'<rect x="204" y="-{w + 6}" width="72" height="{2 * w + 12}" rx="14" fill="{dark}"/>')
        tint.append(f'<rect x="222" y="-{w + 6}" width="16" height="{2 * w + 12}" fill="#FFFFFF"/>')
        body.append(f'<rect x="70" y="-10" width="110" height="10" rx="5" fill="#FFFFFF" opacity="0.45"/>')
        line.append('<path d="M 0 -4 C 0 -10 6 -12 10 -12 L 30 -14 L 30 14 L 10 12 C 6 12 0 10 0 4 Z" '
                    f'fill="none" {LINE}/>')
        line.append(f'<rect x="30" y="-18" width="24" height="36" fill="none" {LINE}/>')
        line.append(f'<rect x="54" y="-{w + 2}" width="150" height="{2 * w + 4}" rx="8" fill="none" {LINE}/>')
        line.append(f'<rect x="204" y="-{w + 6}" width="72" height="{2 * w + 12}" rx="14" fill="none" {LINE}/>')
    elif kind == "brush":
        tint.append('<path d="M 0 0 C 10 -14 30 -22 62 -20 L 62 20 C 30 22 10 14 0 0 Z" fill="#FFFFFF"/>')
        body.append('<rect x="62" y="-22" width="40" height="44" fill="#C9D1D9"/>')
        body.append('<rect x="68" y="-22" width="8" height="44" fill="#9AA5B1"/>')
        body.append(f'<path d="M 102 -16 L 262 -10 C 282 -10 282 10 262 10 L 102 16 Z" fill="{main}"/>')
        body.append(f'<path d="M 110 -6 L 250 -3" fill="none" stroke="{dark}" stroke-width="5" stroke-linecap="round"/>')
        line.append(f'<path d="M 0 0 C 10 -14 30 -22 62 -20 L 62 20 C 30 22 10 14 0 0 Z" fill="none" {LINE}/>')
        line.append(f'<rect x="62" y="-22" width="40" height="44" fill="none" {LINE}/>')
        line.append(f'<path d="M 102 -16 L 262 -10 C 282 -10 282 10 262 10 L 102 16 Z" fill="none" {LINE}/>')
    return body, tint, line


def skin_svg(pen, transform, width, height, natural=False):
    pid, kind, main, dark, tipc, name = pen
    body, tint, line = shapes(kind, main, dark)
    if natural:
        tint = [t.replace('fill="#FFFFFF"', f'fill="{tipc}"') for t in tint]
    g = lambda gid, items: K.group(gid, items, transform=transform)
    doc = g("body", body) + g("tint", tint) + g("outline", line)
    what = "shop picture" if natural else f"skin; tip at {TIP[0]},{TIP[1]} px; group 'tint' is multiplied by the pen colour"
    return K.svg_doc(width, height, doc, comment=f"Pen {pid}: {name} ({kind}), {what}. Generated by tools/assets/pens.py.")


def write(root):
    os.makedirs(os.path.join(root, "pens", "icons"), exist_ok=True)
    out = []
    diag = f"translate({TIP[0]} {TIP[1]}) rotate(-45)"
    for pen in PENS:
        pid = pen[0]
        skin = f"pens/pen_{pid:02d}.svg"
        icon = f"pens/icons/pen_{pid:02d}.svg"
        prog = f"pens/icons/pen_{pid:02d}_progress.svg"
        with open(os.path.join(root, skin), "w") as fh:
            fh.write(skin_svg(pen, diag, SIZE, SIZE))
        with open(os.path.join(root, icon), "w") as fh:
            fh.write(skin_svg(pen, diag, SIZE, SIZE, natural=True))
        with open(os.path.join(root, prog), "w") as fh:
            fh.write(skin_svg(pen, "translate(64 300) rotate(-90)", 128, 320, natural=True))
        out.append((pen, skin, icon, prog))
    return out


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else "assets")
