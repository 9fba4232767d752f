"""Writes the fifth world's art: the ember and obsidian ground skins and the volcano backdrop.

    python3 tools/levelgen/art_world5.py

The outline atlases follow the layout of the first world's (512 x 256, three rows of 48-pixel bands at
y 0, 64 and 128: top, side and bottom, each a 32-pixel left cap, a 256-pixel main image and a 32-pixel
right cap; the band's top faces away from the ground). Shapes come from a seeded generator, so the
files are the same on every run.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "content", "art"))


def wave(x0, x1, y, amp, step, rnd):
    return [(x, y + rnd.uniform(-amp, amp)) for x in range(x0, x1 + 1, step)]


def path(points, close_to=None):
    d = "M" + " L ".join(f"{x:.1f} {y:.1f}" for x, y in points)
    return d + (" Z" if close_to is None else close_to)


def fill_svg(name, base, blobs, glow, seed):
    rnd = random.Random(seed)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
           f'<rect width="256" height="256" fill="{base}"/>']
    for _ in range(34):
        cx, cy = rnd.uniform(0, 256), rnd.uniform(0, 256)
        rx, ry = rnd.uniform(10, 26), rnd.uniform(6, 13)
        col = rnd.choice(blobs)
        # Drawn twice, one tile apart, so that the fill tiles without seams.
        for dx in (-256, 0, 256):
            out.append(f'<ellipse cx="{cx + dx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{col}" '
                       f'opacity="0.7"/>')
    for _ in range(5):
        # Glowing cracks: short zigzags.
        x, y = rnd.uniform(10, 246), rnd.uniform(10, 246)
        pts = [(x, y)]
        for _ in range(4):
            x += rnd.uniform(-14, 14)
            y += rnd.uniform(6, 16)
            pts.append((x, y))
        d = "M" + " L ".join(f"{px:.1f} {py % 256:.1f}" for px, py in pts if py < 256)
        out.append(f'<path d="{d}" stroke="{glow}" stroke-width="2.2" fill="none" stroke-linecap="round" '
                   f'opacity="0.85"/>')
    out.append("</svg>")
    with open(os.path.join(ART, "terrain", name), "w") as f:
        f.write("\n".join(out) + "\n")


def band(w, kind, body, rim, deco, rnd, cap=None):
    """One 48-pixel band of width w; `cap` is "left"/"right" for the rounded ends."""
    parts = []
    top = wave(0, w, 22, 1.2, 16 if w > 32 else 8, rnd)
    bottom = [(x, 38 + 2 * math.sin(x / 9.0)) for x in range(w, -1, -8)]
    if w == 32:
        top[-1] = (w, top[-1][1])
    parts.append(f'<path d="{path(top + bottom)}" fill="{body}"/>')
    parts.append(f'<path d="{path(top, "")}" fill="none" stroke="{rim}" stroke-width="3.5" '
                 f'stroke-linejoin="round"/>')
    if kind == "top":
        # Crystals or embers standing up out of the crust.
        for x in range(6, w, 14 if w > 32 else 12):
            h = rnd.uniform(6, 14)
            xx = x + rnd.uniform(-3, 3)
            col = rnd.choice(deco)
            parts.append(f'<path d="M{xx - 3:.1f} 23 L {xx:.1f} {23 - h:.1f} L {xx + 3:.1f} 23 Z" fill="{col}"/>')
    else:
        for x in range(10, w, 22):
            parts.append(f'<circle cx="{x + rnd.uniform(-4, 4):.1f}" cy="{rnd.uniform(27, 34):.1f}" '
                         f'r="{rnd.uniform(1.2, 2.4):.1f}" fill="{rnd.choice(deco)}"/>')
    inner = "".join(parts)
    if cap:
        # Round the end off: clip the band to an ellipse at its open side.
        cx = 32 if cap == "left" else 0
        clip = f"c{cap}{rnd.randint(0, 10 ** 6)}"
        return (f'<defs><clipPath id="{clip}"><ellipse cx="{cx}" cy="30" rx="30" ry="16"/></clipPath></defs>'
                f'<g clip-path="url(#{clip})">{inner}</g>')
    return inner


def outline_svg(name, body, rim, deco, seed):
    rnd = random.Random(seed)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256" viewBox="0 0 512 256">']
    for row, kind in ((0, "top"), (64, "side"), (128, "bottom")):
        for x, w, cap in ((0, 32, "left"), (32, 256, None), (288, 32, "right")):
            out.append(f'<svg x="{x}" y="{row}" width="{w}" height="48" viewBox="0 0 {w} 48">'
                       f'{band(w, kind, body, rim, deco, rnd, cap)}</svg>')
    out.append("</svg>")
    with open(os.path.join(ART, "terrain", name), "w") as f:
        f.write("\n".join(out) + "\n")


def ridge(y, amp, period, phase, rnd, jag=0.0):
    pts = []
    for x in range(0, 1025, 16):
        v = y - amp * (0.5 + 0.5 * math.sin(2 * math.pi * (x / period) + phase))
        pts.append((x, v + (rnd.uniform(-jag, jag) if 0 < x < 1024 else 0)))
    return pts


def backdrop():
    rnd = random.Random(47)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="512" viewBox="0 0 1024 512">',
           '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#2a1538"/><stop offset="0.55" stop-color="#6a2440"/>'
           '<stop offset="1" stop-color="#c8502e"/></linearGradient>'
           '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffb347" '
           'stop-opacity="0.9"/><stop offset="1" stop-color="#ff5a1f" stop-opacity="0"/></radialGradient></defs>',
           '<rect width="1024" height="512" fill="url(#sky)"/>']
    # Stars in the high sky.
    for _ in range(40):
        out.append(f'<circle cx="{rnd.uniform(0, 1024):.0f}" cy="{rnd.uniform(8, 150):.0f}" '
                   f'r="{rnd.uniform(0.8, 2):.1f}" fill="#ffe9c9" opacity="{rnd.uniform(0.4, 0.9):.2f}"/>')
    # Two volcanoes, their craters glowing; the picture tiles, so both fit inside the width.
    for cx, top, half in ((260, 170, 260), (760, 210, 220)):
        out.append(f'<ellipse cx="{cx}" cy="{top}" rx="120" ry="70" fill="url(#glow)"/>')
        out.append(f'<path d="M{cx - half} 420 L {cx - 34} {top} L {cx + 34} {top} L {cx + half} 420 Z" '
                   f'fill="#3b1d33"/>')
        out.append(f'<path d="M{cx - 30} {top + 2} L {cx - 8} {top + 90} L {cx + 6} {top + 40} '
                   f'L {cx + 30} {top + 2} Z" fill="#ff7a2a" opacity="0.8"/>')
    far = ridge(360, 60, 512, 0.3, rnd, 6)
    out.append(f'<path d="{path([(0, 512)] + far + [(1024, 512)])}" fill="#4a2139"/>')
    near = ridge(440, 50, 341.33, 1.7, rnd, 4)
    out.append(f'<path d="{path([(0, 512)] + near + [(1024, 512)])}" fill="#2b1426"/>')
    # Lava rivers on the near slopes.
    for x in (150, 520, 880):
        out.append(f'<path d="M{x} 512 Q {x + 20} 470 {x - 10} 440 Q {x + 30} 470 {x + 24} 512 Z" '
                   f'fill="#ff8c32" opacity="0.75"/>')
    out.append("</svg>")
    with open(os.path.join(ART, "backdrop_world5.svg"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    fill_svg("world5_ember_fill.svg", "#3b2b36", ["#2e2029", "#4a3642", "#55303a"], "#ff7a2a", 5)
    outline_svg("world5_ember_outline.svg", "#4a2a30", "#ff8a34", ["#ffb347", "#ff6a1f", "#ffd27a"], 6)
    fill_svg("world5_obsidian_fill.svg", "#241d33", ["#1a1426", "#302647", "#3a2c58"], "#b07cff", 7)
    outline_svg("world5_obsidian_outline.svg", "#2f2545", "#c39bff", ["#8fe8ff", "#b07cff", "#e0c8ff"], 8)
    backdrop()
