#!/usr/bin/env python3
"""Draws the installer window's icon: a game disc with a downward arrow (16, 32 and 48 pixels, 32-bit
with alpha). Standard library only; the output is the same on every run. The window's side picture
comes from generate.py beside this script.

    python3 tools/artwork/make_config_art.py [output folder]   (default: resources/art)
"""
import math
import os
import struct
import sys

from ico import ico_bytes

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
                    colour, cover = disc_colour(px, py, c, c, radius, 0.2)
                    if not colour:
                        continue
                    # The arrow, in the banner's blue.
                    ax, ay = px - c, py - c
                    shaft = abs(ax) < size * 0.09 and -size * 0.36 < ay < size * 0.08
                    head = ay >= size * 0.02 and ay < size * 0.34 and abs(ax) < (size * 0.34 - ay) * 0.95
                    if shaft or head:
                        colour, cover = (40, 70, 170), 1.0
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


def write_ico(path, sizes):
    images = []
    for size in sizes:
        rows = icon_image(size)
        xor = bytearray()
        for row in reversed(rows):
            for r, g, b, a in row:
                xor += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, 0, 32, info + xor + mask))
    with open(path, "wb") as f:
        f.write(ico_bytes(images))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "art")
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "config.ico"), [16, 32, 48])


if __name__ == "__main__":
    main()
