#!/usr/bin/env python3
"""Draws the installer window's icon, config.ico: a game disc with a downward arrow, drawn for each
size Windows asks for (ICON_SIZES: 16 to 64 pixels as 32-bit pictures with alpha, 256 as PNG).
Standard library only; the output is the same on every run. The window's side picture comes from
generate.py beside this script.

    python3 tools/artwork/make_config_art.py [output folder]   (default: resources/art)
"""
import math
import os
import sys

from ico import ICON_SIZES, ico_bytes

def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hue(h):
    """An iridescent colour for a position 0..1 round a disc."""
    r = 0.5 + 0.5 * math.cos(2 * math.pi * (h + 0.00))
    g = 0.5 + 0.5 * math.cos(2 * math.pi * (h + 0.33))
    b = 0.5 + 0.5 * math.cos(2 * math.pi * (h + 0.66))
    return (170 + 80 * r, 170 + 80 * g, 175 + 80 * b)


def coverage(d, edge):
    """Anti-aliased coverage of a pixel whose centre lies d inside (positive) an edge."""
    return max(0.0, min(1.0, d + 0.5)) if edge else 1.0


def disc_colour(x, y, cx, cy, radius, tilt):
    """Colour and coverage of a disc (a DVD seen from above) at pixel centre x, y."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > radius + 1 or r < radius * 0.16 - 1:
        return None, 0.0
    outer = coverage(radius - r, True)
    inner = coverage(r - radius * 0.16, True)
    angle = (math.atan2(dy, dx) / (2 * math.pi) + tilt) % 1.0
    if r < radius * 0.36:  # the clear hub
        colour = (205, 212, 222) if r > radius * 0.30 else (150, 160, 178)
    else:
        shine = 0.5 + 0.5 * math.cos(4 * math.pi * angle)
        colour = mix((150, 158, 176), hue(angle * 2 + r / radius * 0.3), 0.35 + 0.45 * shine)
        if abs(r - radius * 0.97) < 1.0:
            colour = mix(colour, (240, 244, 250), 0.6)
    return colour, outer * inner


def icon_image(size):
    """A disc with a downward arrow: languages coming from the DVD. Rows of (r, g, b, a)."""
    scale = 4  # supersampling for smooth edges
    rows = []
    c = size / 2.0
    radius = size * 0.47
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(scale):
                for sx in range(scale):
                    px, py = x + (sx + 0.5) / scale, y + (sy + 0.5) / scale
                    # The arrow, in the banner's blue, lies over the disc and its hole.
                    ax, ay = px - c, py - c
                    shaft = abs(ax) < size * 0.09 and -size * 0.36 < ay < size * 0.08
                    head = ay >= size * 0.02 and ay < size * 0.34 and abs(ax) < (size * 0.34 - ay) * 0.95
                    if shaft or head:
                        colour, cover = (40, 70, 170), 1.0
                    else:
                        colour, cover = disc_colour(px, py, c, c, radius, 0.2)
                    if not colour:
                        continue
                    for i in range(3):
                        acc[i] += colour[i] * cover
                    acc[3] += cover
            n = scale * scale
            alpha = acc[3] / n
            if alpha > 0:
                row.append(tuple(clamp(acc[i] / acc[3]) for i in range(3)) + (clamp(alpha * 255),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def rgba_bytes(rows):
    return b"".join(bytes(pixel) for row in rows for pixel in row)


def write_ico(path, sizes):
    with open(path, "wb") as f:
        f.write(ico_bytes([(size, rgba_bytes(icon_image(size))) for size in sizes]))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "art")
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "config.ico"), ICON_SIZES)


if __name__ == "__main__":
    main()
