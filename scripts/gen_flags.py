#!/usr/bin/env python3
"""Draws the small country flags shown beside opponents into assets/Flags/.

Each flag is a 48x32 RGBA PNG named by the language code the services layer
reports ("EN.png", "FR.png", ...). The designs are simplified: stripes, a
disc or a cross, supersampled 4x4 so round edges stay smooth at this size.
The output is deterministic, so the committed PNGs can always be regenerated.

    scripts/gen_flags.py             write every flag
    scripts/gen_flags.py --check     fail if a file on disk differs from what
                                     the generator makes

Python 3 standard library only.
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_files import sync_files  # noqa: E402

WIDTH, HEIGHT = 48, 32
SUPERSAMPLE = 4

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Flags")

WHITE = (255, 255, 255)
RED = (206, 17, 38)
BLUE = (0, 56, 147)
NAVY = (1, 33, 105)
GREEN = (0, 140, 69)
BLACK = (20, 20, 20)
GOLD = (255, 206, 0)
YELLOW = (255, 222, 0)


# ---------------------------------------------------------------- designs
# A design maps a point (u, v) of the flag, both in [0, 1), v downwards, to an RGB colour.

def vertical(*colours):
    return lambda u, v: colours[min(int(u * len(colours)), len(colours) - 1)]


def horizontal(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    edges = []
    acc = 0.0
    for w in weights:
        acc += w / total
        edges.append(acc)

    def design(u, v):
        for colour, edge in zip(colours, edges):
            if v < edge:
                return colour
        return colours[-1]
    return design


def disc(field, colour, cx=0.5, cy=0.5, r=0.3, lower=None):
    """A disc on a field; with `lower`, the disc's lower half takes that colour."""
    aspect = WIDTH / HEIGHT

    def design(u, v):
        dx, dy = (u - cx) * aspect, v - cy
        if dx * dx + dy * dy > r * r:
            return field
        return lower if lower is not None and dy > 0 else colour
    return design


def cross(field, colour, border=None, arm=0.16, rim=0.06):
    """A centred cross of `colour` (arm width as a fraction of the height), with an optional rim."""
    aspect = WIDTH / HEIGHT

    def design(u, v):
        dx, dy = abs(u - 0.5) * aspect, abs(v - 0.5)
        half = arm / 2
        if dx < half or dy < half:
            return colour
        if border is not None and (dx < half + rim or dy < half + rim):
            return border
        return field
    return design


def star(field, colour, cx, cy, r):
    """A five-pointed star on a field, point up."""
    aspect = WIDTH / HEIGHT
    inner = r * 0.382
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((radius * math.cos(angle), radius * math.sin(angle)))

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return lambda u, v: colour if inside((u - cx) * aspect, v - cy) else field


FLAGS = {
    "CN": star(RED, YELLOW, 0.2, 0.3, 0.2),
    "DE": horizontal(BLACK, RED, GOLD),
    "EN": cross(NAVY, RED, border=WHITE),
    "ES": horizontal(RED, YELLOW, RED, weights=[1, 2, 1]),
    "FR": vertical(BLUE, WHITE, RED),
    "IT": vertical(GREEN, WHITE, RED),
    "JP": disc(WHITE, RED, r=0.3),
    "KR": disc(WHITE, RED, r=0.25, lower=BLUE),
    "RU": horizontal(WHITE, BLUE, RED),
}


# ---------------------------------------------------------------- rendering and PNG

def render(design):
    rows = []
    n = SUPERSAMPLE
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = design((x + (sx + 0.5) / n) / WIDTH, (y + (sy + 0.5) / n) / HEIGHT)
                    for k in range(3):
                        acc[k] += c[k]
            row.extend(int(round(a / (n * n))) for a in acc)
            row.append(255)
        rows.append(bytes(row))
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the files on disk instead of writing them")
    parser.add_argument("--out", default=OUT_DIR, help="output folder (default: assets/Flags)")
    args = parser.parse_args()
    stale = sync_files({os.path.join(args.out, code + ".png"): png_bytes(render(design))
                        for code, design in FLAGS.items()}, args.check)
    for path in stale:
        print("out of date or missing: " + os.path.normpath(path), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
