#!/usr/bin/env python3
"""Draws the game's icons and interface pictures into assets/Icons/.

Every picture is built from a few flat shapes (discs, boxes, polygons,
capsules) described as signed distance functions, so edges are anti-aliased
analytically and the dark "sticker" outline is the same shapes grown by a few
units. Block faces are textured on a coarse texel grid and lit from above, so
the pictures keep the blocky look of the world and compress well.

Designs are written in design units: 128 per side for the small icons, the
picture's own size for the others. The output is deterministic (no clock, no
unseeded randomness), so the committed PNGs can always be regenerated.

    scripts/gen_icons.py                 write every picture
    scripts/gen_icons.py --check         fail if a file on disk differs from
                                         what the generator makes
    scripts/gen_icons.py --only Lock     write only the named pictures
    scripts/gen_icons.py --sheet F.png   also write a contact sheet of them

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

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Icons")


# ---------------------------------------------------------------- colours
# Colours are (r, g, b) or (r, g, b, a) with r, g, b in 0..255 and a in 0..1.

def hexc(code):
    code = code.lstrip("#")
    return tuple(float(int(code[i:i + 2], 16)) for i in (0, 2, 4))


def unit(r, g, b):
    """A colour from 0..1 components, the way the block palette writes them."""
    return (r * 255.0, g * 255.0, b * 255.0)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, f):
    out = tuple(min(255.0, x * f) for x in c[:3])
    return out + tuple(c[3:])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


OUTLINE = (40, 32, 44)      # the one outline colour every sticker shares
WHITE = (255.0, 255.0, 255.0)
SKIN_SHADOW = 0.86

# Block looks, matching the in-world palette (base, accent).
WOOD = (unit(0.72, 0.50, 0.28), unit(0.52, 0.34, 0.17))
WOOD_WHITE = (unit(0.90, 0.84, 0.70), unit(0.74, 0.66, 0.52))
WOOD_SAVANA = (unit(0.78, 0.42, 0.26), unit(0.58, 0.30, 0.18))
STONE = (unit(0.56, 0.58, 0.60), unit(0.40, 0.42, 0.45))
GOLD = (unit(1.00, 0.78, 0.18), unit(1.00, 0.95, 0.60))
SAPPHIRE = (unit(0.18, 0.42, 0.95), unit(0.60, 0.82, 1.00))
DIAM = (unit(0.55, 0.92, 0.95), unit(0.95, 1.00, 1.00))
CACTUS = (unit(0.30, 0.62, 0.25), unit(0.18, 0.44, 0.16))
SANDSTONE = (unit(0.90, 0.78, 0.52), unit(0.80, 0.66, 0.42))
LEAVES = (unit(0.32, 0.66, 0.22), unit(0.22, 0.50, 0.16))
FRUIT = (unit(0.95, 0.45, 0.15), unit(1.00, 0.80, 0.35))
DIRT = (unit(0.58, 0.40, 0.25), unit(0.46, 0.31, 0.19))
GRASS = unit(0.42, 0.78, 0.28)
SHAFT = unit(0.80, 0.60, 0.38)
IRON = (hexc("#dde4ec"), hexc("#97a3b3"))


def hash2(i, j, seed=0):
    """A deterministic value in [0, 1) for an integer cell; the same on every machine."""
    h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


# ---------------------------------------------------------------- shapes
# A shape answers d(x, y): the signed distance in design units to its edge,
# negative inside, and bbox: (x0, y0, x1, y1) holding the whole inside.

class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def d(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Ring:
    """An annulus: centre radius r, half thickness t."""

    def __init__(self, cx, cy, r, t):
        self.cx, self.cy, self.r, self.t = cx, cy, r, t
        self.bbox = (cx - r - t, cy - r - t, cx + r + t, cy + r + t)

    def d(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.t


class Box:
    """An axis-aligned box from (x0, y0) to (x1, y1) with corner radius r."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hw, self.hh = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        self.r = r
        self.bbox = (x0, y0, x1, y1)

    def d(self, x, y):
        qx = abs(x - self.cx) - self.hw
        qy = abs(y - self.cy) - self.hh
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r


class Capsule:
    """A segment from a to b, r thick on each side, with round ends."""

    def __init__(self, a, b, r):
        self.ax, self.ay = a
        self.ex, self.ey = b[0] - a[0], b[1] - a[1]
        self.inv = 1.0 / max(1e-9, self.ex * self.ex + self.ey * self.ey)
        self.r = r
        self.bbox = (min(a[0], b[0]) - r, min(a[1], b[1]) - r, max(a[0], b[0]) + r, max(a[1], b[1]) + r)

    def d(self, x, y):
        wx, wy = x - self.ax, y - self.ay
        t = min(1.0, max(0.0, (wx * self.ex + wy * self.ey) * self.inv))
        return math.hypot(wx - self.ex * t, wy - self.ey * t) - self.r


class Poly:
    """Any simple polygon (convex or not), vertices in order."""

    def __init__(self, points):
        self.points = [(float(x), float(y)) for x, y in points]
        self.edges = []
        n = len(self.points)
        for i in range(n):
            vx, vy = self.points[i]
            ux, uy = self.points[i - 1]
            ex, ey = ux - vx, uy - vy
            self.edges.append((vx, vy, ex, ey, 1.0 / max(1e-9, ex * ex + ey * ey)))
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))

    def d(self, x, y):
        best = 1e30
        inside = False
        for vx, vy, ex, ey, inv in self.edges:
            wx, wy = x - vx, y - vy
            t = min(1.0, max(0.0, (wx * ex + wy * ey) * inv))
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < best:
                best = dd
            if (vy > y) != (vy + ey > y) and x < vx + ex * (y - vy) / ey:
                inside = not inside
        dist = math.sqrt(best)
        return -dist if inside else dist


class HalfPlane:
    """Everything on the side of the line through p that normal n points away from."""

    def __init__(self, p, n, bbox=(-1e4, -1e4, 1e4, 1e4)):
        ln = math.hypot(*n)
        self.nx, self.ny = n[0] / ln, n[1] / ln
        self.px, self.py = p
        self.bbox = bbox

    def d(self, x, y):
        return (x - self.px) * self.nx + (y - self.py) * self.ny


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes
        self.bbox = (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
                     max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes))

    def d(self, x, y):
        return min(s.d(x, y) for s in self.shapes)


class Inter:
    def __init__(self, *shapes):
        self.shapes = shapes
        self.bbox = (max(s.bbox[0] for s in shapes), max(s.bbox[1] for s in shapes),
                     min(s.bbox[2] for s in shapes), min(s.bbox[3] for s in shapes))

    def d(self, x, y):
        return max(s.d(x, y) for s in self.shapes)


class Diff:
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = a.bbox

    def d(self, x, y):
        return max(self.a.d(x, y), -self.b.d(x, y))


class Frame:
    """Maps a tool's own frame (x right, y up, origin at the grip's pivot) onto the picture."""

    def __init__(self, origin, up):
        ln = math.hypot(*up)
        self.ox, self.oy = origin
        self.upx, self.upy = up[0] / ln, up[1] / ln
        # Local right is a quarter turn from up, counter-clockwise on screen.
        self.rx, self.ry = self.upy, -self.upx

    def p(self, x, y):
        return (self.ox + x * self.rx + y * self.upx, self.oy + x * self.ry + y * self.upy)

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def local(self, sx, sy):
        dx, dy = sx - self.ox, sy - self.oy
        return (dx * self.rx + dy * self.ry, dx * self.upx + dy * self.upy)


def arc_band(cx, cy, r, a0, a1, thick, tip=0.0, steps=14):
    """A curved band along a circle from angle a0 to a1 (degrees, counter-clockwise, y up),
    `thick` wide in the middle and `tip` wide at both ends, as polygon points."""
    outer, inner = [], []
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(a0 + (a1 - a0) * t)
        s = 2.0 * t - 1.0
        h = tip + (thick - tip) * math.sqrt(max(0.0, 1.0 - s * s))
        ca, sa = math.cos(a), math.sin(a)
        outer.append((cx + (r + h / 2) * ca, cy + (r + h / 2) * sa))
        inner.append((cx + (r - h / 2) * ca, cy + (r - h / 2) * sa))
    return outer + inner[::-1]


# ---------------------------------------------------------------- canvas

class Canvas:
    """A premultiplied RGBA float picture; design units are scaled by `scale` to pixels."""

    def __init__(self, width, height, scale):
        self.w, self.h, self.scale = width, height, scale
        self.px = [0.0] * (width * height * 4)

    def fill(self, shape, paint, grow=0.0, ss=1):
        """Paints `shape`, grown by `grow` design units, with a colour or a function
        (x, y) -> colour of design coordinates; `ss` supersamples a function paint."""
        s = self.scale
        margin = grow + 1.0 / s
        x0, y0, x1, y1 = shape.bbox
        px0 = max(0, int(math.floor((x0 - margin) * s)))
        py0 = max(0, int(math.floor((y0 - margin) * s)))
        px1 = min(self.w, int(math.ceil((x1 + margin) * s)))
        py1 = min(self.h, int(math.ceil((y1 + margin) * s)))
        flat = None if callable(paint) else paint
        sub = [((i + 0.5) / ss - 0.5) / s for i in range(ss)]
        buf = self.px
        for py in range(py0, py1):
            uy = (py + 0.5) / s
            for px in range(px0, px1):
                ux = (px + 0.5) / s
                cov = 0.5 - (shape.d(ux, uy) - grow) * s
                if cov <= 0.0:
                    continue
                # 32 coverage levels look as smooth as continuous ones but repeat far more
                # often, which roughly halves the files (and keeps most under 256 colours).
                cov = math.ceil(min(cov, 1.0) * 32.0) / 32.0
                if flat is not None:
                    c = flat
                elif ss == 1:
                    c = paint(ux, uy)
                else:
                    c = average([paint(ux + dx, uy + dy) for dy in sub for dx in sub])
                a = (c[3] if len(c) > 3 else 1.0) * cov
                if a <= 0.0:
                    continue
                k = (py * self.w + px) * 4
                inv = 1.0 - a
                buf[k] = c[0] * a + buf[k] * inv
                buf[k + 1] = c[1] * a + buf[k + 1] * inv
                buf[k + 2] = c[2] * a + buf[k + 2] * inv
                buf[k + 3] = a + buf[k + 3] * inv

    def sticker(self, parts, outline=3.5, colour=OUTLINE):
        """Draws (shape, paint[, ss]) parts as one object: every part grown by `outline`
        in the dark colour first, then the parts themselves, so only the silhouette is ringed."""
        for part in parts:
            self.fill(part[0], colour, grow=outline)
        for part in parts:
            self.fill(part[0], part[1], ss=part[2] if len(part) > 2 else 1)

    def fade(self, alpha):
        self.px = [v * alpha for v in self.px]

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray()
            base = y * self.w * 4
            for x in range(self.w):
                k = base + x * 4
                a = self.px[k + 3]
                if a <= 1.0 / 512:
                    row.extend(b"\x00\x00\x00\x00")
                    continue
                for c in range(3):
                    row.append(max(0, min(255, int(self.px[k + c] / a + 0.5))))
                row.append(max(0, min(255, int(a * 255 + 0.5))))
            out.append(bytes(row))
        return out


def average(colours):
    n = float(len(colours))
    a_sum = sum(c[3] if len(c) > 3 else 1.0 for c in colours)
    if a_sum <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    acc = [0.0, 0.0, 0.0]
    for c in colours:
        a = c[3] if len(c) > 3 else 1.0
        for i in range(3):
            acc[i] += c[i] * a
    return (acc[0] / a_sum, acc[1] / a_sum, acc[2] / a_sum, a_sum / n)


def vgrad(top, bottom, y0, y1, steps=0):
    """A vertical gradient paint from `top` at y0 to `bottom` at y1; with `steps`, banded."""
    def paint(x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        if steps:
            t = min(steps - 1, int(t * steps)) / float(steps - 1)
        return mix(top, bottom, t)
    return paint


# ---------------------------------------------------------------- PNG

def png_bytes(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    # Each row takes the filter that leaves the smallest residue, as most encoders do;
    # it roughly halves the size of the flat-shaded pictures against filter 0 alone.
    raw = bytearray()
    prev = bytes(width * 4)
    for row in rows:
        best = None
        for kind, data in enumerate(filtered(row, prev)):
            score = sum(v if v < 128 else 256 - v for v in data)
            if best is None or score < best[0]:
                best = (score, kind, data)
        raw.append(best[1])
        raw.extend(best[2])
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def indexed_png_bytes(width, height, rows):
    """The same picture as an 8-bit palette PNG with per-entry alpha, or None past 256 colours.
    Flat-shaded pictures rarely need more, and one byte a pixel is about a third smaller."""
    palette = {}
    lines = []
    for row in rows:
        line = bytearray()
        for i in range(0, len(row), 4):
            colour = row[i:i + 4]
            index = palette.get(colour)
            if index is None:
                if len(palette) == 256:
                    return None
                index = palette[colour] = len(palette)
            line.append(index)
        lines.append(bytes(line))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colours = list(palette)
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)  # 8-bit indexed, no interlace
    raw = b"".join(b"\x00" + line for line in lines)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"PLTE", b"".join(c[:3] for c in colours)) + chunk(b"tRNS", bytes(c[3] for c in colours)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def encode(width, height, rows):
    """The smaller of the RGBA and the palette encodings; both are lossless."""
    rgba = png_bytes(width, height, rows)
    palette = indexed_png_bytes(width, height, rows)
    return palette if palette is not None and len(palette) < len(rgba) else rgba


def filtered(row, prev):
    n = len(row)
    sub = bytearray(n)
    up = bytearray(n)
    avg = bytearray(n)
    paeth = bytearray(n)
    for i in range(n):
        a = row[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        x = row[i]
        sub[i] = (x - a) & 255
        up[i] = (x - b) & 255
        avg[i] = (x - ((a + b) >> 1)) & 255
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        paeth[i] = (x - pred) & 255
    return (bytes(row), bytes(sub), bytes(up), bytes(avg), bytes(paeth))


# ---------------------------------------------------------------- block faces
# A texture maps (face, u, v) to a colour; u runs across a face, v down a side
# face (or from the back corner on the top). Faces are "top", "left", "right".

def texel(u, v, n):
    return min(n - 1, max(0, int(u * n))), min(n - 1, max(0, int(v * n)))


def planks(look, seed):
    base, accent = look

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        row = ty // 2
        joint = int(hash2(row, seed, 7 + len(face)) * 8)
        if ty % 2 == 0 or tx == joint:
            return shade(accent, 0.85)
        grain = hash2(tx // 2, row, seed + len(face))
        return mix(base, accent, grain * 0.45)
    return tex


def speckle(look, seed):
    base, accent = look

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        h = hash2(tx, ty, seed + len(face))
        # Three levels, not a continuous mix: flat texels keep the picture small.
        return mix(base, accent, 0.85 if h > 0.72 else (0.2 if h > 0.4 else 0.0))
    return tex


def gem(look, seed):
    base, accent = look

    def tex(face, u, v):
        tx, ty = texel(u, v, 10)
        if tx in (0, 9) or ty in (0, 9):
            return shade(base, 0.72)
        if tx in (1, 8) or ty in (1, 8):
            return mix(base, accent, 0.6)
        # A short glint in the upper left corner, as on a cut stone.
        if tx + ty in (5, 6) and tx >= 2 and ty >= 2:
            return mix(base, accent, 0.75)
        h = hash2(tx, ty, seed + len(face))
        if h > 0.88:
            return WHITE
        return base
    return tex


def stripes(look, seed):
    base, accent = look
    spine = (242.0, 235.0, 178.0)

    def tex(face, u, v):
        tx, ty = texel(u, v, 10)
        if face == "top":
            if tx in (0, 9) or ty in (0, 9):
                return accent
            return mix(base, accent, hash2(tx, ty, seed) * 0.3) if (tx + ty) % 3 else shade(base, 1.08)
        if tx % 3 == 0:
            return accent
        if tx % 3 == 1 and hash2(tx, ty, seed + len(face)) > 0.72:
            return spine
        return base
    return tex


def layers(look, seed):
    base, accent = look

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        if face == "top":
            if tx in (0, 7) or ty in (0, 7):
                return mix(base, accent, 0.55)
            return mix(base, accent, hash2(tx, ty, seed) * 0.35)
        band = ty // 2
        if ty % 2 == 0 and ty > 0:
            return shade(accent, 0.92)
        return mix(base, accent, hash2(band, seed, 3) * 0.6)
    return tex


def fruit_leaves(seed):
    base, accent = LEAVES
    fruit, fruit_light = FRUIT
    # Fruit sits on a few fixed texels per face so every face shows some.
    spots = {"top": {(2, 2), (5, 4), (3, 6)}, "left": {(1, 3), (5, 1), (4, 5)}, "right": {(2, 1), (6, 3), (2, 5)}}

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        for sx, sy in spots[face]:
            if (tx, ty) == (sx, sy):
                return fruit_light
            if (tx, ty) in ((sx + 1, sy), (sx, sy + 1), (sx + 1, sy + 1)):
                return fruit
        h = hash2(tx, ty, seed + len(face))
        if h > 0.86:
            return shade(accent, 0.7)
        return mix(base, accent, 0.6 if h > 0.5 else 0.0)
    return tex


def grass_block(seed):
    """The island's ground: grass on top, a ragged grass fringe down dirt sides."""
    dirt, dirt_dark = DIRT

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        h = hash2(tx, ty, seed + len(face))
        if face == "top":
            return shade(GRASS, 0.92 + 0.16 * h)
        fringe = 2 + (1 if hash2(tx, 0, seed + 11 + len(face)) > 0.55 else 0)
        if ty < fringe:
            return shade(GRASS, 0.88 + 0.1 * h)
        return dirt_dark if h > 0.72 else dirt
    return tex


def dirt_block(seed):
    dirt, dirt_dark = DIRT
    stone = STONE[1]

    def tex(face, u, v):
        tx, ty = texel(u, v, 8)
        h = hash2(tx, ty, seed + len(face))
        if h > 0.9:
            return stone
        return dirt_dark if h > 0.68 else dirt
    return tex


LIGHT = {"top": 1.06, "left": 0.86, "right": 0.68}


class Iso:
    """A 2:1 isometric projection: x runs right-down, y left-down, z up; one block is
    `s` design units wide on each axis in plan."""

    def __init__(self, ox, oy, s, zs=None):
        self.ox, self.oy, self.s = ox, oy, s
        self.zs = zs if zs is not None else s * 1.12

    def p(self, x, y, z):
        return (self.ox + (x - y) * self.s, self.oy + (x + y) * self.s * 0.5 - z * self.zs)

    def box_faces(self, x0, y0, z0, x1, y1, z1, tex, tiles=(1.0, 1.0, 1.0), ss=2):
        """The three visible faces of a box as (shape, paint) parts, light applied.
        `tiles` repeats the texture (x, y, z) times across the box."""
        p = self.p
        faces = [
            ("left", p(x0, y1, z1), p(x1, y1, z1), p(x0, y1, z0), tiles[0], tiles[2]),
            ("right", p(x1, y1, z1), p(x1, y0, z1), p(x1, y1, z0), tiles[1], tiles[2]),
            ("top", p(x0, y0, z1), p(x1, y0, z1), p(x0, y1, z1), tiles[0], tiles[1]),
        ]
        parts = []
        for name, o, pa, pb, ru, rv in faces:
            ax, ay = pa[0] - o[0], pa[1] - o[1]
            bx, by = pb[0] - o[0], pb[1] - o[1]
            quad = Poly([o, pa, (pa[0] + bx, pa[1] + by), pb])
            parts.append((quad, face_paint(name, o, (ax, ay), (bx, by), tex, ru, rv), ss))
        return parts


def face_paint(name, origin, a, b, tex, repeat_u=1.0, repeat_v=1.0):
    det = a[0] * b[1] - a[1] * b[0]
    ox, oy = origin
    light = LIGHT[name]
    side = name != "top"

    def paint(x, y):
        dx, dy = x - ox, y - oy
        u = (dx * b[1] - dy * b[0]) / det * repeat_u
        v = (a[0] * dy - a[1] * dx) / det * repeat_v
        fu, fv = u - math.floor(u), v - math.floor(v)
        c = tex(name, min(fu, 0.9999), min(fv, 0.9999))
        # Soft top light: side faces darken a little, texel row by texel row, going down.
        f = light * ((1.04 - 0.10 * (int(min(v / repeat_v, 0.999) * 8) / 7.0)) if side else 1.0)
        return shade(c, f)
    return paint


def draw_block(tex):
    def draw(cv):
        iso = Iso(64.0, 67.0, 50.0, zs=56.0)
        parts = iso.box_faces(0, 0, 0, 1, 1, 1, tex, ss=1)
        cv.sticker(parts, outline=3.5)
        # Thin creases where the faces meet keep the cube crisp at phone sizes.
        centre, bottom = iso.p(1, 1, 1), iso.p(1, 1, 0)
        crease = with_alpha(OUTLINE, 0.35)
        for end in (iso.p(0, 1, 1), iso.p(1, 0, 1), bottom):
            cv.fill(Capsule(centre, end, 0.7), crease)
    return draw


# ---------------------------------------------------------------- arrows

ARROW_DIR = (-1 / math.sqrt(2), 1 / math.sqrt(2))   # from the tip back towards the tail
ARROW_SIDE = (1 / math.sqrt(2), 1 / math.sqrt(2))   # across the shaft, towards the lower right


def arrow_parts(head, head_light, k=1.0):
    """The arrow from the lower left to the upper right, `k` times full size about the
    centre: shaft, white fletching, head."""
    tip = (64.0 + 44.0 * k, 64.0 - 44.0 * k)

    def along(dist, off):
        # A point `dist` back from the tip and `off` across the shaft, in full-size units.
        return (tip[0] + (ARROW_DIR[0] * dist + ARROW_SIDE[0] * off) * k,
                tip[1] + (ARROW_DIR[1] * dist + ARROW_SIDE[1] * off) * k)

    def split(light, dark):
        # The half of any part below the shaft's axis is in shadow.
        def paint(x, y):
            off = (x - tip[0]) * ARROW_SIDE[0] + (y - tip[1]) * ARROW_SIDE[1]
            return dark if off > 0.0 else light
        return paint

    wood_light, wood_dark = shade(SHAFT, 1.08), shade(SHAFT, 0.78)
    shaft = Capsule(along(20, 0), along(112, 0), 4.2 * k)
    feathers = [Poly([along(92, side * 2), along(104, side * 13), along(122, side * 13), along(120, side * 3)])
                for side in (-1, 1)]
    nock = Capsule(along(118, 0), along(121, 0), 4.0 * k)
    head_shape = Poly([along(0, 0), along(32, -15), along(26, 0), along(32, 15)])
    feather_paint = split(WHITE, (205.0, 212.0, 224.0))
    return [
        (shaft, split(wood_light, wood_dark)),
        (feathers[0], feather_paint),
        (feathers[1], feather_paint),
        (nock, shade(SHAFT, 0.6)),
        (head_shape, split(head_light, head)),
    ]


def draw_arrow(head, head_light):
    def draw(cv):
        cv.sticker(arrow_parts(head, head_light), outline=3.5)
    return draw


def draw_no_arrows(cv):
    # A plain grey arrow, small enough to sit inside the sign.
    cv.sticker(arrow_parts(shade(STONE[0], 0.8), STONE[0], k=0.72), outline=3.0)
    red, red_dark = hexc("#e8392f"), hexc("#c42a27")
    sign = Union(Ring(64, 64, 48, 6.5), Capsule((30, 30), (98, 98), 6.5))
    cv.fill(sign, OUTLINE, grow=3.0)
    cv.fill(sign, red)
    # Top light as one lit band rather than a gradient: a smooth ramp doubles the file.
    cv.fill(Inter(sign, HalfPlane((0, 86), (0, -1))), red_dark)


# ---------------------------------------------------------------- tools

HANDLE_FRAME = Frame((46.0, 82.0), (1.0, -1.0))   # handle rises to the upper right


def handle_parts(frame, y0, y1, r=5.0):
    light, dark = shade(SHAFT, 1.05), shade(SHAFT, 0.76)
    grip_light, grip_dark = hexc("#6b4a3a"), hexc("#4d3328")

    def paint(x, y):
        lx, ly = frame.local(x, y)
        grip = y0 + 6 <= ly <= y0 + 26 and int(ly - y0) % 7 < 5
        if grip:
            return grip_dark if lx > 1.0 else grip_light
        return dark if lx > 1.0 else light
    return [(Capsule(frame.p(0, y0), frame.p(0, y1), r), paint)]


def metal_paint(frame, look, edge_fn, mid, grain=False):
    """Two-tone metal: a bright band where `edge_fn(lx, ly)` holds, the half above local
    height `mid` lit (it faces the top of the picture), the other half in shadow."""
    light, dark = look

    def paint(x, y):
        lx, ly = frame.local(x, y)
        if edge_fn(lx, ly):
            return shade(light, 1.12)
        c = light if ly > mid else dark
        if grain and hash2(int(x // 5), int(y // 5), 3) > 0.75:
            c = shade(c, 0.88)
        return c
    return paint


def tool_look(tier):
    return {
        "Stone": (hexc("#928a82"), hexc("#655e58")),
        "Iron": IRON,
        "Gold": (GOLD[0], shade(GOLD[0], 0.78)),
        "Diamond": (DIAM[0], shade(DIAM[0], 0.72)),
    }[tier]


def draw_axe(tier):
    look = tool_look(tier)

    def draw(cv):
        f = HANDLE_FRAME
        parts = handle_parts(f, -46, 48)
        # A narrow neck flaring to a wide, curved cutting edge on the local left.
        blade = Poly(f.pts([(-4, 47), (-16, 50), (-28, 57), (-36, 64), (-41, 53), (-43, 40), (-41, 27),
                            (-36, 16), (-28, 23), (-16, 30), (-4, 33)]))
        poll = Poly(f.pts([(-4, 52), (9, 52), (12, 48), (12, 28), (9, 24), (-4, 24)]))
        edge = lambda lx, ly: lx < 0.6 * abs(ly - 40) - 44 + 7            # noqa: E731
        blade_paint = metal_paint(f, look, edge, 40, grain=(tier == "Stone"))

        def poll_paint(x, y):
            lx, ly = f.local(x, y)
            return look[0] if ly > 40 else look[1]
        parts += [(blade, blade_paint, 2), (poll, poll_paint)]
        cv.sticker(parts, outline=3.5)
        rivet = Circle(*f.p(4, 38), 2.5)
        cv.fill(rivet, shade(look[1], 0.8))
    return draw


def draw_pickaxe(tier):
    look = tool_look(tier)

    def draw(cv):
        f = HANDLE_FRAME
        parts = handle_parts(f, -46, 44)
        band = arc_band(0, -14, 62, 38, 142, 15, tip=0.0, steps=16)
        head = Poly(f.pts(band))
        light, dark = look

        def head_paint(x, y):
            lx, ly = f.local(x, y)
            r = math.hypot(lx, ly + 14)
            if r > 66.0:
                return shade(light, 1.12)
            c = light if r > 61.5 else dark
            if tier == "Stone" and hash2(int(x // 5), int(y // 5), 5) > 0.75:
                c = shade(c, 0.88)
            return c
        collar = Poly(f.pts([(-8, 52), (8, 52), (8, 38), (-8, 38)]))
        parts += [(head, head_paint, 2), (collar, (shade(SHAFT, 0.55)))]
        cv.sticker(parts, outline=3.5)
    return draw


def draw_bow(cv):
    f = Frame((64.0, 64.0), (1.0, -1.0))
    cx, r, reach = -72.0, 82.0, 40.0   # the limbs' circle (local), and the angle to each tip
    limb = Poly(f.pts(arc_band(cx, 0, r, -reach, reach, 12, tip=5.0, steps=18)))
    tip_x, tip_y = cx + r * math.cos(math.radians(reach)), r * math.sin(math.radians(reach))
    tip_a, tip_b = f.p(tip_x, tip_y), f.p(tip_x, -tip_y)
    string = Capsule(tip_a, tip_b, 1.4)
    light, dark = shade(WOOD_SAVANA[0], 1.1), shade(WOOD_SAVANA[0], 0.78)

    def limb_paint(x, y):
        lx, ly = f.local(x, y)
        return light if math.hypot(lx - cx, ly) < r else dark
    grip = Poly(f.pts([(cx + r - 7, 12), (cx + r + 8, 12), (cx + r + 8, -12), (cx + r - 7, -12)]))
    nocks = [Circle(tip_a[0], tip_a[1], 4.5), Circle(tip_b[0], tip_b[1], 4.5)]
    cv.fill(string, OUTLINE, grow=1.6)
    cv.fill(string, (238.0, 232.0, 214.0))
    cv.sticker([(limb, limb_paint, 2), (grip, hexc("#5a3c30")), (nocks[0], shade(WOOD_SAVANA[1], 0.8)),
                (nocks[1], shade(WOOD_SAVANA[1], 0.8))], outline=3.5)


# ---------------------------------------------------------------- lock

def draw_lock(cv):
    steel, steel_dark = hexc("#c4ccd6"), hexc("#8a95a3")
    body_top, body_bottom = hexc("#f4c24a"), hexc("#d9962a")
    shackle = Union(Inter(Ring(64, 48, 23, 6.5), HalfPlane((0, 50), (0, 1))),
                    Box(34.5, 48, 47.5, 66), Box(80.5, 48, 93.5, 66))

    def shackle_paint(x, y):
        return steel if x < 64 - 0.2 * (y - 48) else steel_dark
    body = Box(26, 60, 102, 116, 9)
    cv.sticker([(shackle, shackle_paint), (body, vgrad(body_top, body_bottom, 60, 116, steps=4))], outline=3.5)
    cv.fill(Box(32, 64, 96, 69, 2.5), with_alpha(WHITE, 0.35))
    keyhole = Union(Circle(64, 82, 7), Poly([(60, 84), (68, 84), (70.5, 101), (57.5, 101)]))
    cv.fill(keyhole, OUTLINE)


# ---------------------------------------------------------------- character entries and tops

def draw_card(cv):
    """A character entry's face: a light, rounded panel with a sky-tinted window for
    the portrait and a darker footer for the title. 256 x 320 design units."""
    cv.fill(Box(2, 8, 254, 318, 26), (0.0, 0.0, 0.0, 0.22))            # soft drop shadow
    cv.fill(Box(2, 2, 254, 312, 26), OUTLINE)
    cv.fill(Box(8, 8, 248, 306, 21), vgrad(hexc("#fdf6e6"), hexc("#e9dcc0"), 8, 306, steps=6))
    window = Box(22, 22, 234, 226, 16)
    cv.fill(window, shade(hexc("#9fd2f2"), 0.8), grow=2.0)
    cv.fill(window, vgrad(hexc("#bfe6fb"), hexc("#7fc0ea"), 22, 226, steps=6))
    cv.fill(Box(30, 28, 226, 36, 4), with_alpha(WHITE, 0.45))          # glint along the window's top
    cv.fill(Box(22, 240, 234, 296, 14), vgrad(hexc("#5a4a66"), hexc("#3e3348"), 240, 296, steps=3))


def draw_selector(cv):
    """The selected entry's marker: a bright gold frame with a glow, hollow, with the
    card's proportions so it can sit just outside an entry. 256 x 320 design units."""
    outer = Box(2, 2, 254, 318, 30)
    inner = Box(16, 16, 240, 304, 20)
    cv.fill(Diff(outer, inner), (255.0, 214.0, 64.0, 0.35), grow=0.0)
    frame = Diff(Box(6, 6, 250, 314, 27), Box(14, 14, 242, 306, 21))
    cv.fill(frame, OUTLINE, grow=1.5)
    cv.fill(frame, vgrad(hexc("#fff3a0"), hexc("#f2b21e"), 6, 314, steps=6))
    for x, y in ((34, 10), (222, 310)):
        cv.fill(Poly([(x, y - 9), (x + 3, y - 3), (x + 9, y), (x + 3, y + 3), (x, y + 9), (x - 3, y + 3),
                      (x - 9, y), (x - 3, y - 3)]), WHITE)


def draw_trophy(cv):
    """A gold cup on a dark plinth: the count of rounds won."""
    gold_light, gold, gold_dark = hexc("#fff0a0"), hexc("#f5c02c"), hexc("#c98a16")
    cup = Union(Box(34, 20, 94, 30, 3),
                Poly([(36, 28), (92, 28), (86, 58), (76, 72), (52, 72), (42, 58)]))
    handles = Union(Diff(Circle(34, 44, 15), Circle(34, 44, 8)), Diff(Circle(94, 44, 15), Circle(94, 44, 8)))
    stem = Box(57, 70, 71, 90, 2)
    foot = Box(44, 88, 84, 98, 3)
    plinth = Box(34, 96, 94, 114, 4)

    def cup_paint(x, y):
        return gold_light if x < 52 - 0.3 * (y - 28) else (gold if x < 78 else gold_dark)
    cv.sticker([(handles, gold_dark), (cup, cup_paint), (stem, gold), (foot, gold_dark),
                (plinth, vgrad(hexc("#5a4a66"), hexc("#3e3348"), 96, 114, steps=3))], outline=3.5)
    cv.fill(Box(48, 102, 80, 106, 2), with_alpha(gold, 0.9))
    star = Poly([(64, 34), (68, 44), (78, 45), (70, 51), (73, 61), (64, 55), (55, 61), (58, 51), (50, 45), (60, 44)])
    cv.fill(star, with_alpha(WHITE, 0.8))


# ---------------------------------------------------------------- creatures

def draw_bear_face(cv):
    fur, fur_dark = hexc("#7a4f2e"), hexc("#4d311c")
    snout = hexc("#c79f73")
    ears = [Circle(34, 34, 15), Circle(94, 34, 15)]
    head = Box(22, 32, 106, 110, 22)
    cv.sticker([(e, fur) for e in ears] + [(head, vgrad(shade(fur, 1.12), fur, 32, 110, steps=4))], outline=3.5)
    for e in ears:
        cv.fill(Circle(e.cx, e.cy, 7), fur_dark)
    cv.fill(Box(42, 70, 86, 104, 12), snout)
    cv.fill(Poly([(55, 74), (73, 74), (64, 85)]), OUTLINE)  # nose
    cv.fill(Capsule((64, 85), (64, 93), 1.8), OUTLINE)
    for x in (44, 84):
        cv.fill(Circle(x, 58, 6), OUTLINE)
        cv.fill(Circle(x - 2, 56, 2), with_alpha(WHITE, 0.9))


def draw_chicken_face(cv):
    white, shadow = hexc("#f6f3ea"), hexc("#d9d3c4")
    comb, beak = hexc("#e0352b"), hexc("#f5a623")
    crest = Union(Circle(50, 26, 10), Circle(64, 20, 11), Circle(78, 26, 10))
    head = Box(30, 28, 98, 112, 26)
    cv.sticker([(crest, comb), (head, vgrad(white, shadow, 28, 112, steps=4))], outline=3.5)
    cv.sticker([(Poly([(50, 66), (78, 66), (64, 86)]), beak)], outline=3.0)
    cv.sticker([(Box(58, 84, 70, 102, 6), comb)], outline=2.5)  # wattle
    for x in (48, 80):
        cv.fill(Circle(x, 54, 6), OUTLINE)
        cv.fill(Circle(x - 2, 52, 2), with_alpha(WHITE, 0.9))


# ---------------------------------------------------------------- portraits

PORTRAITS = [
    # shirt, skin, hair, head half width, shoulder half width, headgear
    (hexc("#3d7fe0"), hexc("#f2c8a2"), hexc("#7a4a2a"), 27, 44, "hair"),
    (hexc("#d9492f"), hexc("#c68c62"), hexc("#2a2426"), 30, 52, "hair"),
    (hexc("#e8b427"), hexc("#e9b98e"), hexc("#5a3a24"), 27, 44, "helmet"),
    (hexc("#3f9e4a"), hexc("#d8a47a"), hexc("#3a2a22"), 27, 44, "hood"),
]


def draw_portrait(index):
    shirt, skin, hair, hw, sw, gear = PORTRAITS[index]

    def draw(cv):
        cx = 64.0
        head_top, head_bottom = 30.0, 86.0
        shirt_paint = vgrad(shade(shirt, 1.1), shade(shirt, 0.82), 94, 128, steps=4)
        torso = Box(cx - sw, 94, cx + sw, 140, 14)
        neck = Box(cx - 10, 80, cx + 10, 100)
        head = Box(cx - hw, head_top, cx + hw, head_bottom, 5)

        def skin_paint(x, y):
            # The right edge of the head is a side face turned away from the light.
            return shade(skin, SKIN_SHADOW) if x > cx + hw - 7 else skin
        parts = []
        hood_colour = shade(shirt, 0.72)
        if gear == "hood":
            parts.append((Box(cx - hw - 8, head_top - 10, cx + hw + 8, head_bottom + 8, 12),
                          vgrad(shade(hood_colour, 1.12), shade(hood_colour, 0.85), 20, 94, steps=4)))
        parts += [(torso, shirt_paint), (neck, shade(skin, 0.8)), (head, skin_paint)]
        if gear == "hair":
            parts.append((Union(Box(cx - hw - 2, head_top - 6, cx + hw + 2, head_top + 12, 5),
                                Box(cx - hw - 2, head_top, cx - hw + 7, head_top + 28, 2),
                                Box(cx + hw - 7, head_top, cx + hw + 2, head_top + 22, 2),
                                Box(cx - 4, head_top + 6, cx + 14, head_top + 17, 2)),
                          vgrad(shade(hair, 1.25), hair, head_top - 6, head_top + 20, steps=3)))
        cv.sticker(parts, outline=3.5)
        if gear == "hood":
            # The hood's front frames the face: over the forehead and the cheeks' edges.
            rim = Diff(Box(cx - hw - 6, head_top - 8, cx + hw + 6, head_bottom + 4, 10),
                       Box(cx - hw + 4, head_top + 9, cx + hw - 4, head_bottom + 14, 7))
            cv.fill(rim, OUTLINE, grow=2.5)
            cv.fill(rim, vgrad(shade(hood_colour, 1.25), shade(hood_colour, 0.95), head_top - 8, head_bottom, steps=4))
        if gear == "helmet":
            helmet = Union(Box(cx - hw - 3, head_top - 12, cx + hw + 3, head_top + 12, 10),
                           Box(cx - hw - 8, head_top + 6, cx + hw + 8, head_top + 14, 3))
            orange = hexc("#e27a26")
            cv.fill(helmet, OUTLINE, grow=3.0)
            cv.fill(helmet, vgrad(shade(orange, 1.15), shade(orange, 0.85), head_top - 12, head_top + 14, steps=3))
            lamp = Circle(cx, head_top - 1, 7.5)
            cv.fill(lamp, OUTLINE, grow=2.5)
            cv.fill(lamp, hexc("#fff2a8"))
            cv.fill(Circle(cx - 2, head_top - 3, 2.5), WHITE)
        # Face: square eyes with a glint, a short smile, a collar on the shirt.
        eye_y = 58.0
        for ex in (cx - 11, cx + 9):
            cv.fill(Box(ex - 3.5, eye_y - 5, ex + 3.5, eye_y + 5, 1), OUTLINE)
            cv.fill(Box(ex - 2, eye_y - 3.5, ex, eye_y - 1.5), WHITE)
        cv.fill(Box(cx - 6, 72, cx + 6, 75, 1.5), shade(skin, 0.6))
        blush = hw - (9 if gear == "hood" else 3)   # the hood's rim covers the face's edges
        cv.fill(Box(cx - blush, 60, cx - blush + 7, 66, 2), with_alpha(hexc("#f08a7a"), 0.45))
        cv.fill(Box(cx + blush - 7, 60, cx + blush, 66, 2), with_alpha(hexc("#f08a7a"), 0.45))
        collar = Poly([(cx - 14, 94), (cx + 14, 94), (cx, 108)])
        cv.fill(collar, OUTLINE, grow=1.2)
        cv.fill(collar, shade(skin, 0.8))
    return draw


# ---------------------------------------------------------------- joystick and buttons

def draw_joystick_ring(cv):
    c, outer, inner = 128.0, 124.0, 104.0
    cv.fill(Circle(c, c, inner), (255.0, 255.0, 255.0, 0.08))
    shadow_width = 20.0

    def inner_shadow(x, y):
        # Ten soft steps: as smooth as a ramp at thumb size, and a third of the file.
        t = math.floor((inner - math.hypot(x - c, y - c)) / shadow_width * 10.0) / 10.0
        return (20.0, 24.0, 40.0, 0.28 * (1.0 - t) ** 2 if t < 1.0 else 0.0)
    cv.fill(Diff(Circle(c, c, inner), Circle(c, c, inner - shadow_width)), inner_shadow)
    cv.fill(Ring(c, c, (outer + inner) / 2, (outer - inner) / 2), (255.0, 255.0, 255.0, 0.45))


def draw_joystick_base(cv):
    # What a stick shows at rest, under the knob: a dark see-through disc
    # that reads over sea, sand and snow alike, a pale rim, and four small
    # chevrons for the directions.
    c = 128.0
    cv.fill(Circle(c, c, 122.0), (14.0, 20.0, 34.0, 0.34))
    cv.fill(Ring(c, c, 118.0, 3.5), (255.0, 255.0, 255.0, 0.6))
    cv.fill(Ring(c, c, 62.0, 1.5), (255.0, 255.0, 255.0, 0.16))
    tip, depth, half = 104.0, 14.0, 13.0
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        px, py = -dy, dx
        chevron = Poly([(c + dx * tip, c + dy * tip),
                        (c + dx * (tip - depth) + px * half, c + dy * (tip - depth) + py * half),
                        (c + dx * (tip - depth) - px * half, c + dy * (tip - depth) - py * half)])
        cv.fill(chevron, (255.0, 255.0, 255.0, 0.55))


def draw_joystick_knob(cv):
    c, r = 128.0, 100.0
    cv.fill(Circle(c, c + 6, r + 6), (0.0, 0.0, 0.0, 0.18))
    cv.fill(Circle(c, c, r), OUTLINE, grow=6.0)
    cv.fill(Circle(c, c, r), vgrad((252.0, 252.0, 252.0), (206.0, 212.0, 224.0), c - r, c + r, steps=12))
    cv.fill(Inter(Circle(c - 18, c - 34, 56), Circle(c, c, r - 10)), (255.0, 255.0, 255.0, 0.6))


# Deep enough that their white captions stand out at 4.5:1 or more
# (tests/ui/readability_test.cpp measures it).
BUTTONS = {
    "Green": hexc("#2a7d25"),
    "Orange": hexc("#b35509"),
    "Blue": hexc("#2a6cc4"),
}


def draw_button(colour, dark=False):
    def draw(cv):
        edge = (18.0, 20.0, 30.0) if dark else shade(colour, 0.42)
        lip = (14.0, 16.0, 24.0) if dark else shade(colour, 0.68)
        top, bottom = ((52.0, 58.0, 74.0), (34.0, 38.0, 52.0)) if dark else (shade(colour, 1.12), shade(colour, 0.94))
        cv.fill(Box(1, 1, 255, 95, 22), edge)
        cv.fill(Box(5, 5, 251, 91, 18), lip)
        # The face's lower corners are tighter, so every curve stays inside the 24 px
        # border a nine-slice keeps unstretched.
        face = Inter(Box(5, 5, 251, 83, 10), Box(5, 5, 251, 120, 18))
        cv.fill(face, vgrad(top, bottom, 5, 83))
        cv.fill(Box(14, 10, 242, 16, 3), with_alpha(WHITE, 0.14 if dark else 0.3))
        if dark:
            # Translucent, yet dark enough over snow for its white caption.
            cv.fade(0.88)
    return draw


# ---------------------------------------------------------------- app icon

def draw_app_icon(cv):
    sky_top, sky_bottom = hexc("#4aa8ec"), hexc("#b4e4fb")
    cv.fill(Box(0, 0, 512, 512, 112), vgrad(sky_top, sky_bottom, 0, 512, steps=10))
    cloud = (255.0, 255.0, 255.0, 0.85)
    cv.fill(Union(Box(34, 96, 132, 122, 12), Box(58, 78, 108, 104, 12)), cloud)
    cv.fill(Union(Box(350, 138, 462, 164, 12), Box(384, 118, 432, 146, 12)), cloud)

    iso = Iso(256.0, 162.0, 44.0, zs=44.0)
    ground = grass_block(1)
    under = dirt_block(2)
    island = []
    # A stepped underside, each layer smaller, so the island reads as floating.
    island += iso.box_faces(1.5, 1.5, -4.0, 2.5, 2.5, -3.0, under)
    island += iso.box_faces(1.0, 1.0, -3.0, 3.0, 3.0, -2.0, under, tiles=(2, 2, 1))
    island += iso.box_faces(0.5, 0.5, -2.0, 3.5, 3.5, -1.0, under, tiles=(3, 3, 1))
    island += iso.box_faces(0.0, 0.0, -1.0, 4.0, 4.0, 0.0, ground, tiles=(4, 4, 1))
    cv.sticker(island, outline=10.0)

    # The tree stands on the left, the figure on the right, so neither hides the other.
    tx, ty = 0.75, 2.0
    trunk = iso.box_faces(tx, ty, 0.0, tx + 0.4, ty + 0.4, 1.5, planks(WOOD, 4))
    cv.sticker(trunk, outline=8.0)
    crown = iso.box_faces(tx - 0.55, ty - 0.55, 1.3, tx + 0.95, ty + 0.95, 2.6, leafy(5))
    crown += iso.box_faces(tx - 0.2, ty - 0.2, 2.6, tx + 0.6, ty + 0.6, 3.2, leafy(6))
    cv.sticker(crown, outline=8.0)

    figure = []
    skin, shirt, legs, hair = hexc("#f2c8a2"), hexc("#3d7fe0"), hexc("#2c3a64"), hexc("#7a4a2a")
    fx, fy = 2.6, 1.3
    figure += iso.box_faces(fx, fy, 0.0, fx + 0.3, fy + 0.3, 0.4, flat(legs))
    figure += iso.box_faces(fx - 0.04, fy - 0.04, 0.4, fx + 0.34, fy + 0.34, 0.85, flat(shirt))
    figure += iso.box_faces(fx, fy, 0.85, fx + 0.3, fy + 0.3, 1.15, flat(skin))
    figure += iso.box_faces(fx - 0.02, fy - 0.02, 1.15, fx + 0.32, fy + 0.32, 1.24, flat(hair))
    cv.sticker(figure, outline=7.0)


def leafy(seed):
    base, accent = LEAVES

    def tex(face, u, v):
        tx, ty = texel(u, v, 6)
        h = hash2(tx, ty, seed + len(face))
        return shade(accent, 0.7) if h > 0.85 else mix(base, accent, h)
    return tex


def flat(colour):
    return lambda face, u, v: colour


# ---------------------------------------------------------------- the list

def pictures():
    """Name -> (width, height, design units across, draw function)."""
    out = {}

    def add(name, draw, w=128, h=128, units=128):
        out[name] = (w, h, units, draw)

    blocks = {
        "Wood": planks(WOOD, 1),
        "Stone": speckle(STONE, 2),
        "Gold": gem(GOLD, 3),
        "WoodWhite": planks(WOOD_WHITE, 4),
        "Cactus": stripes(CACTUS, 5),
        "Sandstone": layers(SANDSTONE, 6),
        "Sapphire": gem(SAPPHIRE, 7),
        "Fruit": fruit_leaves(8),
        "WoodSavana": planks(WOOD_SAVANA, 9),
        "Diam": gem(DIAM, 10),
    }
    for name, tex in blocks.items():
        add("Block_" + name, draw_block(tex))
    heads = {
        "Wood": (WOOD[1], shade(WOOD[0], 1.05)),
        "Stone": (STONE[1], STONE[0]),
        "Gold": (shade(GOLD[0], 0.82), GOLD[0]),
        "Diamond": (shade(DIAM[0], 0.72), DIAM[1]),
    }
    for name, (dark, light) in heads.items():
        add("Arrow_" + name, draw_arrow(dark, light))
    add("NoArrows", draw_no_arrows)
    add("Tool_Axe", draw_axe("Stone"))
    add("Tool_AxeIron", draw_axe("Iron"))
    add("Tool_AxeGold", draw_axe("Gold"))
    add("Tool_AxeDiamond", draw_axe("Diamond"))
    add("Tool_Pickaxe", draw_pickaxe("Stone"))
    add("Tool_PickaxeIron", draw_pickaxe("Iron"))
    add("Tool_PickaxeGold", draw_pickaxe("Gold"))
    add("Tool_PickaxeDiamond", draw_pickaxe("Diamond"))
    add("Tool_Bow", draw_bow)
    add("Joystick_Base", draw_joystick_base, 256, 256, 256)
    add("Joystick_Ring", draw_joystick_ring, 256, 256, 256)
    add("Joystick_Knob", draw_joystick_knob, 256, 256, 256)
    for name, colour in BUTTONS.items():
        add("Button_" + name, draw_button(colour), 256, 96, 256)
    add("Button_Dark", draw_button(None, dark=True), 256, 96, 256)
    for i in range(len(PORTRAITS)):
        add("Portrait_%d" % i, draw_portrait(i))
    add("Lock", draw_lock)
    add("Card", draw_card, 256, 320, 256)
    add("Selector", draw_selector, 256, 320, 256)
    add("Trophy", draw_trophy)
    add("Entity_Bear", draw_bear_face)
    add("Entity_Chicken", draw_chicken_face)
    add("AppIcon", draw_app_icon, 512, 512, 512)
    add("AppIcon_192", draw_app_icon, 192, 192, 512)
    add("AppIcon_48", draw_app_icon, 48, 48, 512)
    return out


def render(width, height, units, draw):
    cv = Canvas(width, height, width / float(units))
    draw(cv)
    return encode(width, height, cv.rows())


# ---------------------------------------------------------------- contact sheet

def contact_sheet(images, path):
    """Lays the pictures out on a checkerboard (so transparency shows) at their own sizes."""
    decoded = [(name, decode(data)) for name, data in images]
    sheet_w, gap = 1100, 12
    x = y = gap
    row_h = 0
    placed = []
    for name, (w, h, rows) in decoded:
        if x + w + gap > sheet_w:
            x, y = gap, y + row_h + gap
            row_h = 0
        placed.append((x, y, w, h, rows))
        x += w + gap
        row_h = max(row_h, h)
    sheet_h = y + row_h + gap
    px = bytearray()
    for sy in range(sheet_h):
        for sx in range(sheet_w):
            v = 200 if ((sx // 16) + (sy // 16)) % 2 else 150
            px.extend((v, v, v + 10, 255))
    for ox, oy, w, h, rows in placed:
        for yy in range(h):
            row = rows[yy]
            for xx in range(w):
                r, g, b, a = row[xx * 4:xx * 4 + 4]
                k = ((oy + yy) * sheet_w + ox + xx) * 4
                for c, v in enumerate((r, g, b)):
                    px[k + c] = (v * a + px[k + c] * (255 - a)) // 255
    rows = [bytes(px[i * sheet_w * 4:(i + 1) * sheet_w * 4]) for i in range(sheet_h)]
    with open(path, "wb") as f:
        f.write(png_bytes(sheet_w, sheet_h, rows))


def decode(data):
    """Reads back a PNG this script wrote (8-bit RGBA or 8-bit palette) as RGBA rows."""
    w, h, _, kind = struct.unpack(">IIBB", data[16:26])
    pos, idat, palette, alpha = 8, b"", b"", b""
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IDAT":
            idat += body
        elif tag == b"PLTE":
            palette = body
        elif tag == b"tRNS":
            alpha = body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 4 if kind == 6 else 1
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        prev = line
        if bpp == 1:
            rgba = bytearray()
            for index in line:
                rgba.extend(palette[index * 3:index * 3 + 3])
                rgba.append(alpha[index] if index < len(alpha) else 255)
            line = rgba
        rows.append(bytes(line))
    return w, h, rows


# ---------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the files on disk instead of writing them")
    parser.add_argument("--out", default=OUT_DIR, help="output folder (default: assets/Icons)")
    parser.add_argument("--only", nargs="+", metavar="NAME", help="only these pictures")
    parser.add_argument("--sheet", metavar="PNG", help="also write a contact sheet of the pictures here")
    args = parser.parse_args()
    table = pictures()
    names = args.only or list(table)
    unknown = [n for n in names if n not in table]
    if unknown:
        print("unknown picture: " + ", ".join(unknown), file=sys.stderr)
        return 2
    made = [(name, render(*table[name])) for name in names]
    stale = sync_files({os.path.join(args.out, name + ".png"): data for name, data in made}, args.check)
    if args.sheet:
        contact_sheet(made, args.sheet)
    for path in stale:
        print("out of date or missing: " + os.path.normpath(path), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
