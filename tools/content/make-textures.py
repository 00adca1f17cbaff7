#!/usr/bin/env python3
"""Draws the facility's surface textures and their normal maps into data/textures.

Every picture is made here from noise, tiles, plates and stripes, with a fixed seed, so running the script again
gives the same files byte for byte. Only the standard library is used. Run it from anywhere:

    tools/content/make-textures.py

Each surface gets "<name>.png" (colour) and "<name>_normal.png" (tangent-space normals, green toward +v, from the
same height field the colour was drawn with).
"""

import math
import os
import struct
import zlib

SIZE = 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "textures")


class Noise:
    """Tileable value noise on a square lattice, from a small linear congruential generator."""

    def __init__(self, seed, cells):
        self.cells = cells
        state = seed
        self.values = []
        for _ in range(cells * cells):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            self.values.append(state / 0x7FFFFFFF)

    def at(self, x, y):
        fx = x * self.cells / SIZE
        fy = y * self.cells / SIZE
        ix = int(math.floor(fx))
        iy = int(math.floor(fy))
        tx = fx - ix
        ty = fy - iy
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        c = self.cells
        v = self.values
        a = v[(iy % c) * c + ix % c]
        b = v[(iy % c) * c + (ix + 1) % c]
        d = v[((iy + 1) % c) * c + ix % c]
        e = v[((iy + 1) % c) * c + (ix + 1) % c]
        top = a + (b - a) * tx
        bottom = d + (e - d) * tx
        return top + (bottom - top) * ty


def fractal(seed, x, y, octaves):
    total = 0.0
    weight = 0.5
    for octave, noise in enumerate(octaves):
        total += noise.at(x, y) * weight
        weight *= 0.5
    return total


def octaves(seed, first=4, count=4):
    return [Noise(seed + i * 7919, first << i) for i in range(count)]


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(1)  # each row filtered by the difference from the pixel to its left
        previous = (0, 0, 0)
        for pixel in row:
            raw.extend(((pixel[0] - previous[0]) & 255, (pixel[1] - previous[1]) & 255, (pixel[2] - previous[2]) & 255))
            previous = pixel
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                   chunk(b"IEND", b""))


def clamp_byte(value):
    return max(0, min(255, int(round(value))))


def save(name, draw, strength):
    """draw(x, y) gives ((r, g, b) in 0..1, height in 0..1) for the pixel x across, y down from the top."""
    colours = []
    heights = []
    for y in range(SIZE):
        colour_row = []
        height_row = []
        for x in range(SIZE):
            colour, height = draw(x, y)
            # A few levels of colour keep the files small without showing bands at this size.
            colour_row.append(tuple(clamp_byte(channel * 255) & 0xFE for channel in colour))
            height_row.append(height)
        colours.append(colour_row)
        heights.append(height_row)
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, colours)
    normals = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx = (heights[y][(x + 1) % SIZE] - heights[y][(x - 1) % SIZE]) * 0.5 * strength
            # Rows run down the picture while v runs up it.
            dv = (heights[(y - 1) % SIZE][x] - heights[(y + 1) % SIZE][x]) * 0.5 * strength
            nx, ny, nz = -dx, -dv, 1.0
            length = math.sqrt(nx * nx + ny * ny + nz * nz)
            row.append(tuple(clamp_byte((c / length * 0.5 + 0.5) * 255) for c in (nx, ny, nz)))
        normals.append(row)
    write_png(os.path.join(OUT, name + "_normal.png"), SIZE, SIZE, normals)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(colour, factor):
    return tuple(c * factor for c in colour)


def grid_edge(x, y, cell, width):
    """0 on a grid line of the given width, 1 inside a cell, a short slope between."""
    gx = min(x % cell, cell - x % cell)
    gy = min(y % cell, cell - y % cell)
    return min(1.0, min(gx, gy) / width)


def tiled_floor():
    grain = octaves(11, 8, 3)
    stain = octaves(12, 2, 3)
    def draw(x, y):
        edge = grid_edge(x, y, 64, 3.0)
        tile = (x // 64 + y // 64 * 4) % 5 * 0.015
        base = shade((0.82, 0.82, 0.78), 0.94 + tile + fractal(0, x, y, grain) * 0.12 - fractal(0, x, y, stain) * 0.1)
        colour = mix((0.42, 0.41, 0.38), base, edge)
        return colour, edge * 0.8 + fractal(0, x, y, grain) * 0.1
    save("lcz_floor", draw, 6.0)


def painted_concrete():
    grain = octaves(21, 16, 3)
    blotch = octaves(22, 4, 3)
    def draw(x, y):
        n = fractal(0, x, y, grain)
        b = fractal(0, x, y, blotch)
        # A darker band where the wall meets the floor, painted a hand high.
        band = 1.0 if y < SIZE - 36 else 0.0
        paint = mix((0.36, 0.40, 0.42), (0.80, 0.80, 0.74), band)
        colour = shade(paint, 0.9 + n * 0.14 - b * 0.08)
        return colour, n * 0.6 + band * 0.1
    save("lcz_wall", draw, 3.0)


def ceiling_panels(name, tint, seed):
    grain = octaves(seed, 16, 2)
    def draw(x, y):
        edge = grid_edge(x, y, 128, 4.0)
        n = fractal(0, x, y, grain)
        # Fine pits in the panels.
        pit = 0.85 if (x * 7 + y * 13) % 29 == 0 else 1.0
        colour = mix(shade(tint, 0.55), shade(tint, (0.92 + n * 0.08) * pit), edge)
        return colour, edge * 0.7 + (pit - 1.0)
    save(name, draw, 5.0)


def dark_concrete(name, seed):
    grain = octaves(seed, 8, 4)
    cracks = octaves(seed + 1, 4, 2)
    def draw(x, y):
        n = fractal(0, x, y, grain)
        c = abs(fractal(0, x, y, cracks) - 0.37)
        crack = 0.6 if c < 0.01 else 1.0
        colour = shade((0.34, 0.33, 0.31), (0.8 + n * 0.35) * crack)
        return colour, n * 0.8 + (crack - 1.0) * 0.5
    save(name, draw, 4.0)


def steel_plates():
    grain = octaves(41, 32, 2)
    rust = octaves(42, 4, 3)
    def draw(x, y):
        edge = grid_edge(x, y, 128, 2.0)
        n = fractal(0, x, y, grain)
        r = max(0.0, fractal(0, x, y, rust) - 0.55) * 2.5
        # Rivets a little in from each plate's corners and along its edges.
        rx = x % 128
        ry = y % 128
        rivet = 0.0
        for cx in (10, 64, 118):
            for cy in (10, 64, 118):
                if (cx == 64) == (cy == 64) and (cx == 64 and cy == 64):
                    continue
                d = (rx - cx) ** 2 + (ry - cy) ** 2
                if d < 16:
                    rivet = max(rivet, 1.0 - d / 16.0)
        steel = shade((0.47, 0.49, 0.51), 0.85 + n * 0.2 + (x % 128) / 128.0 * 0.05)
        colour = mix(steel, (0.40, 0.25, 0.15), r)
        colour = mix((0.16, 0.16, 0.17), colour, edge)
        colour = shade(colour, 1.0 + rivet * 0.25)
        return colour, edge * 0.5 + rivet * 0.5 + n * 0.05
    save("hcz_wall", draw, 6.0)


def hazard_stripes():
    grain = octaves(51, 16, 2)
    def draw(x, y):
        stripe = ((x + y) // 32) % 2
        n = fractal(0, x, y, grain)
        colour = (0.86, 0.68, 0.08) if stripe == 0 else (0.08, 0.08, 0.08)
        colour = shade(colour, 0.85 + n * 0.2)
        return colour, n * 0.3
    save("hazard_stripes", draw, 2.0)


def office_carpet():
    fibre = octaves(61, 64, 2)
    pattern = octaves(62, 8, 2)
    def draw(x, y):
        n = fractal(0, x, y, fibre)
        p = fractal(0, x, y, pattern)
        # Carpet squares laid with their pile turned, so alternate squares read a shade apart.
        square = 0.05 if (x // 128 + y // 128) % 2 else 0.0
        colour = shade((0.24, 0.28, 0.36), 0.8 + n * 0.35 + p * 0.1 + square)
        return colour, n * 0.6
    save("ez_floor", draw, 3.0)


def wall_panels():
    grain = octaves(71, 4, 3)
    def draw(x, y):
        # Tall panels of pale wood laminate between dark joints, a rail a third of the way up.
        px = x % 128
        joint = min(1.0, min(px, 128 - px) / 3.0)
        rail = 1.0 - max(0.0, 1.0 - abs(y - 170) / 4.0)
        streak = fractal(0, x * 0.25, y * 4.0 % SIZE, grain)
        wood = shade((0.66, 0.55, 0.40), 0.85 + streak * 0.3)
        colour = mix((0.22, 0.18, 0.14), wood, joint * rail)
        return colour, joint * rail * 0.8
    save("ez_wall", draw, 5.0)


def main():
    os.makedirs(OUT, exist_ok=True)
    tiled_floor()
    painted_concrete()
    ceiling_panels("lcz_ceiling", (0.86, 0.86, 0.84), 31)
    dark_concrete("hcz_floor", 43)
    steel_plates()
    dark_concrete("hcz_ceiling", 47)
    hazard_stripes()
    office_carpet()
    wall_panels()
    ceiling_panels("ez_ceiling", (0.90, 0.88, 0.82), 81)


if __name__ == "__main__":
    main()
