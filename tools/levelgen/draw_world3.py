"""Draws the third world's art: the frost ground and ice skins and the backdrop of snowy peaks at dusk.

    python3 tools/levelgen/draw_world3.py

writes content/art/terrain/world3_*.svg and content/art/backdrop_world3.svg. The drawings are seeded,
so running it again gives the same files.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "content", "art"))


def f(v):
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n' +
            "\n".join(body) + "\n</svg>\n")


def tiled(rng, n, draw):
    """n shapes scattered over a 256 tile; those near an edge are drawn again on the far side so the
    tile repeats without seams."""
    out = []
    for _ in range(n):
        x, y = rng.uniform(0, 256), rng.uniform(0, 256)
        for dx in (-256, 0, 256):
            for dy in (-256, 0, 256):
                if -40 < x + dx < 296 and -40 < y + dy < 296:
                    out.append(draw(x + dx, y + dy))
    return out


# -- fills -------------------------------------------------------------------------------------------
def frost_fill():
    rng = random.Random(31)
    body = ['<rect width="256" height="256" fill="#34425f"/>']
    body += tiled(rng, 22, lambda x, y: f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rng.uniform(10, 24))}" '
                  f'ry="{f(rng.uniform(5, 11))}" fill="{rng.choice(["#2d3a55", "#41517a"])}" opacity="0.7"/>')
    # Frost crystals: small six-armed stars.
    def crystal(x, y):
        r = rng.uniform(3, 6)
        arms = " ".join(f"M{f(x)} {f(y)} l {f(r * math.cos(a))} {f(r * math.sin(a))}"
                        for a in (k * math.pi / 3 for k in range(6)))
        return f'<path d="{arms}" stroke="#b9cdea" stroke-width="1.2" fill="none" opacity="0.8"/>'
    body += tiled(rng, 12, crystal)
    body += tiled(rng, 30, lambda x, y: f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(1, 2.2))}" '
                  f'fill="#8298c0" opacity="0.7"/>')
    return svg(256, 256, body)


def ice_fill():
    rng = random.Random(32)
    body = ['<rect width="256" height="256" fill="#8fcde6"/>']
    # Facets: pale and deep panes.
    def facet(x, y):
        pts = []
        for k in range(5):
            a = k * 2 * math.pi / 5 + rng.uniform(-0.3, 0.3)
            r = rng.uniform(12, 26)
            pts.append(f"{f(x + r * math.cos(a))},{f(y + r * math.sin(a))}")
        return f'<polygon points="{" ".join(pts)}" fill="{rng.choice(["#a9dbef", "#7dbcd9"])}" opacity="0.75"/>'
    body += tiled(rng, 16, facet)
    # Cracks.
    def crack(x, y):
        d = f"M{f(x)} {f(y)}"
        for _ in range(3):
            x += rng.uniform(-14, 14)
            y += rng.uniform(6, 16)
            d += f" L{f(x)} {f(y)}"
        return f'<path d="{d}" stroke="#e4f6fd" stroke-width="1.4" fill="none" opacity="0.8"/>'
    body += tiled(rng, 9, crack)
    return svg(256, 256, body)


# -- outline atlases ---------------------------------------------------------------------------------
def wavy(rng, y, amp, n=13):
    return [(256 * i / (n - 1), y + (rng.uniform(-amp, amp) if 0 < i < n - 1 else 0)) for i in range(n)]


def band(top, bottom_y, fill):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in top) + f" V{f(bottom_y)} H0 Z"
    return f'<path d="{d}" fill="{fill}"/>'


def line(pts, colour, width):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linejoin="round"/>'


def lumps(rng, y, colour, n=11):
    """Snow heaped along the surface: overlapping half-ellipses above y."""
    out = []
    for i in range(n + 1):
        x = 256 * i / n
        rx, ry = rng.uniform(14, 22), rng.uniform(4, 8)
        if i in (0, n):
            rx, ry = 18, 6  # the same lump at both ends, so the strip repeats
        out.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="{colour}"/>')
    return out


def icicles(rng, y, colour, n=14, reach=14):
    """Icicles from the surface line at y pointing away from the ground (upward in the strip)."""
    out = []
    for i in range(n):
        x = 256 * (i + 0.5) / n + rng.uniform(-4, 4)
        w, h = rng.uniform(2.5, 4.5), rng.uniform(reach * 0.5, reach)
        out.append(f'<path d="M{f(x - w)} {f(y)} L{f(x)} {f(y - h)} L{f(x + w)} {f(y)} Z" fill="{colour}"/>')
    return out


def strips(kind):
    """The three main strips (top, side, bottom) of one skin, each 256 x 48."""
    rng = random.Random(33 if kind == "snow" else 34)
    if kind == "snow":
        snow, shade, edge, rim = "#f2f7fd", "#cbd9ee", "#a9bcdb", "#ffffff"
        top = (lumps(rng, 22, snow) + [band(wavy(rng, 22, 1.2), 38, snow)] +
               [band(wavy(rng, 33, 1.5), 40, shade)] + [line(wavy(rng, 39.5, 1), edge, 2)])
        side = [band(wavy(rng, 20, 1), 36, "#dfe8f5"), line(wavy(rng, 21, 0.8), rim, 2),
                line(wavy(rng, 35.5, 0.8), edge, 2)]
        bottom = (icicles(rng, 24, "#d9ecfa") + [band(wavy(rng, 22, 0.8), 34, "#c2d3ea")] +
                  [line(wavy(rng, 23, 0.6), rim, 2)])
    else:
        frost, deep, rim = "#d5f1fb", "#9fd5ea", "#ffffff"
        top = ([band(wavy(rng, 22, 0.6), 38, frost)] + [band(wavy(rng, 32, 1), 39, deep)] +
               [line(wavy(rng, 22.5, 0.4), rim, 2.5)] +
               [f'<path d="M{f(x)} 17 l 1.5 4 4 1.5 -4 1.5 -1.5 4 -1.5 -4 -4 -1.5 4 -1.5 Z" fill="{rim}" opacity="0.9"/>'
                for x in (30, 96, 170, 226)])
        side = [band(wavy(rng, 20, 0.5), 36, "#bfe7f6"), line(wavy(rng, 21, 0.4), rim, 2)]
        bottom = icicles(rng, 24, "#c9eefb", reach=18) + [band(wavy(rng, 22, 0.5), 32, deep)]
    return top, side, bottom


def cap(body, right):
    """A 32 x 48 end cap: the main strip's end, rounded off."""
    cx = 18 if right else 14
    shift = -224 if not right else 0  # the left cap shows the strip's right end, which matches its left
    x0, w = (0, 18) if right else (14, 18)
    cap.count += 1
    clip = f"cap{cap.count}"
    return (f'<defs><clipPath id="{clip}"><rect x="{x0}" y="0" width="{w}" height="48"/>'
            f'<ellipse cx="{cx}" cy="30" rx="12" ry="16"/></clipPath></defs>'
            f'<g clip-path="url(#{clip})"><g transform="translate({shift} 0)">{"".join(body)}</g></g>')


cap.count = 0


def outline(kind):
    body = []
    for row, strip in zip((0, 64, 128), strips(kind)):
        body.append(f'<svg x="0" y="{row}" width="32" height="48" viewBox="0 0 32 48">{cap(strip, False)}</svg>')
        body.append(f'<svg x="32" y="{row}" width="256" height="48" viewBox="0 0 256 48">{"".join(strip)}</svg>')
        body.append(f'<svg x="288" y="{row}" width="32" height="48" viewBox="0 0 32 48">{cap(strip, True)}</svg>')
    return svg(512, 256, body)


# -- backdrop ----------------------------------------------------------------------------------------
def ridge(rng, base, height, peaks, colour, snow=None):
    """A mountain range that repeats every 1024 pixels: peaks at even spacing with jittered heights."""
    pts = []
    for i in range(peaks):
        x = 1024 * i / peaks
        pts.append((x, base - height * rng.uniform(0.75, 1.0)))
        pts.append((x + 512 / peaks, base - height * rng.uniform(0.2, 0.4)))
    pts[0] = (0, base - height * 0.9)
    pts.append((1024, base - height * 0.9))
    d = "M0 512 L" + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + " L1024 512 Z"
    out = [f'<path d="{d}" fill="{colour}"/>']
    if snow:
        for i in range(0, len(pts) - 1, 2):
            (lx, ly), (px, py), (rx, ry) = pts[i - 1] if i else (pts[-2][0] - 1024, pts[-2][1]), pts[i], pts[i + 1]
            k = 0.32
            a = (px + (rx - px) * k, py + (ry - py) * k)
            b = (px + (lx - px) * k, py + (ly - py) * k)
            mid = (px, py + (a[1] - py) * 0.6)
            for dx in (0, 1024) if i == 0 else (0,):
                out.append(f'<path d="M{f(px + dx)} {f(py)} L{f(a[0] + dx)} {f(a[1])} L{f(mid[0] + 6 + dx)} {f(mid[1])} '
                           f'L{f(mid[0] - 4 + dx)} {f(mid[1] + 4)} L{f(b[0] + dx)} {f(b[1])} Z" fill="{snow}"/>')
    return out


def pine(x, y, h, colour):
    w = h * 0.45
    return (f'<path d="M{f(x)} {f(y - h)} L{f(x + w)} {f(y - h * 0.3)} L{f(x + w * 0.4)} {f(y - h * 0.35)} '
            f'L{f(x + w * 1.2)} {f(y)} L{f(x - w * 1.2)} {f(y)} L{f(x - w * 0.4)} {f(y - h * 0.35)} '
            f'L{f(x - w)} {f(y - h * 0.3)} Z" fill="{colour}"/>'
            f'<path d="M{f(x)} {f(y - h)} L{f(x + w * 0.35)} {f(y - h * 0.75)} L{f(x - w * 0.35)} {f(y - h * 0.75)} Z" fill="#eef4fb"/>')


def backdrop():
    rng = random.Random(35)
    body = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#2e3f7a"/><stop offset="0.55" stop-color="#6f7fc0"/>'
            '<stop offset="1" stop-color="#c9b8de"/></linearGradient></defs>',
            '<rect width="1024" height="512" fill="url(#sky)"/>']
    for _ in range(40):
        x, y = rng.uniform(0, 1024), rng.uniform(0, 200)
        body.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(0.8, 2))}" fill="#ffffff" opacity="{f(rng.uniform(0.4, 0.9))}"/>')
    body.append('<circle cx="780" cy="90" r="34" fill="#f4f1e4"/><circle cx="792" cy="82" r="30" fill="#dcd6ea" opacity="0.35"/>')
    body += ridge(rng, 360, 210, 4, "#7f8dc6", snow="#eef2fb")
    body += ridge(rng, 420, 150, 6, "#6676b4", snow="#dde4f5")
    body.append('<path d="M0 512 L0 430 Q 256 400 512 430 T 1024 430 L1024 512 Z" fill="#9aa5d3"/>')
    for x in (60, 150, 300, 470, 640, 720, 880, 990):
        body.append(pine(x, 438 + rng.uniform(-6, 6), rng.uniform(50, 80), "#2f5566"))
    body.append('<path d="M0 512 L0 470 Q 256 452 512 470 T 1024 470 L1024 512 Z" fill="#8893c4"/>')
    return svg(1024, 512, body)


def main():
    files = {
        os.path.join(ART, "terrain", "world3_frost_fill.svg"): frost_fill(),
        os.path.join(ART, "terrain", "world3_frost_outline.svg"): outline("snow"),
        os.path.join(ART, "terrain", "world3_ice_fill.svg"): ice_fill(),
        os.path.join(ART, "terrain", "world3_ice_outline.svg"): outline("ice"),
        os.path.join(ART, "backdrop_world3.svg"): backdrop(),
    }
    for path, text in files.items():
        with open(path, "w") as fh:
            fh.write(text)
        print("wrote", path)


if __name__ == "__main__":
    main()
