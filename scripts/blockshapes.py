"""Voxel shapes for the level block sets: each function returns the cells of one named part.

Cells are (x, y, z) integer triples; y is up and the camera looks from -z, so a shape's front
faces -z and its x runs left to right on screen. Shapes are centred on x = z = 0 unless said.
"""

import math

FONT = {
    # 5 x 7 capitals, top row first
    "A": ["..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
}


def box(x0, x1, y0, y1, z0, z1):
    """Every cell with x0 <= x < x1 and so on."""
    return {(x, y, z) for x in range(x0, x1) for y in range(y0, y1) for z in range(z0, z1)}


def centred_box(w, h, d, y0=0, cx=0, cz=0):
    return box(cx - w // 2, cx - w // 2 + w, y0, y0 + h, cz - d // 2, cz - d // 2 + d)


def cylinder(radius, y0, y1, cx=0.0, cz=0.0, hollow=0.0):
    cells = set()
    r = int(math.ceil(radius))
    for x in range(int(cx) - r - 1, int(cx) + r + 2):
        for z in range(int(cz) - r - 1, int(cz) + r + 2):
            d = math.hypot(x + 0.5 - cx, z + 0.5 - cz)
            if d <= radius and d >= hollow:
                for y in range(y0, y1):
                    cells.add((x, y, z))
    return cells


def ellipsoid(rx, ry, rz, cy, cx=0.0, cz=0.0):
    cells = set()
    for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for z in range(int(cz - rz) - 1, int(cz + rz) + 2):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                dz = (z + 0.5 - cz) / rz
                if dx * dx + dy * dy + dz * dz <= 1.0 and y >= 0:
                    cells.add((x, y, z))
    return cells


def cone(radius, y0, height, cx=0.0, cz=0.0):
    cells = set()
    for dy in range(height):
        r = radius * (1.0 - dy / height) + 0.35
        cells |= cylinder(r, y0 + dy, y0 + dy + 1, cx, cz)
    return cells


def step_pyramid(base, step_height, y0=0, shrink=1, depth=None):
    """Square layers, each `shrink` cells narrower on every side than the one below."""
    cells = set()
    w = base
    d = base if depth is None else depth
    y = y0
    while w > 0 and d > 0:
        cells |= centred_box(w, step_height, d, y)
        y += step_height
        w -= 2 * shrink
        d -= 2 * shrink
    return cells


def glyph(letter, scale, depth, x0=0, y0=0, z0=0):
    """A 5 x 7 capital, each font cell `scale` cells wide, extruded `depth` cells along z."""
    rows = FONT[letter]
    cells = set()
    for row, text in enumerate(rows):
        for col, ch in enumerate(text):
            if ch != "#":
                continue
            gy = (len(rows) - 1 - row) * scale
            cells |= box(x0 + col * scale, x0 + (col + 1) * scale, y0 + gy, y0 + gy + scale, z0, z0 + depth)
    return cells


def word(text, scale, depth, y0=0, gap=1):
    width = len(text) * 5 * scale + (len(text) - 1) * gap * scale
    x = -width // 2
    cells = set()
    for letter in text:
        cells |= glyph(letter, scale, depth, x, y0, -depth // 2)
        x += (5 + gap) * scale
    return cells


def arch(span, height, thickness, depth, y0=0):
    """A round arch: two legs and a half-ring, open underneath, facing the camera."""
    outer = span / 2 + thickness
    inner = span / 2
    spring = height - int(outer)
    cells = set()
    for x in range(-int(outer) - 1, int(outer) + 1):
        for y in range(0, height):
            cx = x + 0.5
            if y < spring:
                inside = abs(cx) >= inner and abs(cx) <= outer
            else:
                d = math.hypot(cx, y + 0.5 - spring)
                inside = d <= outer and (d >= inner)
            if inside:
                for z in range(-depth // 2, -depth // 2 + depth):
                    cells.add((x, y0 + y, z))
    return cells


def stairs(width, steps, step_depth, step_height):
    """A flight rising away from the camera."""
    cells = set()
    z0 = -(steps * step_depth) // 2
    for s in range(steps):
        cells |= box(-width // 2, -width // 2 + width, 0, (s + 1) * step_height, z0 + s * step_depth,
                     z0 + (s + 1) * step_depth)
    return cells


def windows_cut(cells, xs, ys, w, h, zs=None):
    """Removes window openings through a wall that faces the camera."""
    out = set(cells)
    for x in xs:
        for y in ys:
            out -= {c for c in cells if x <= c[0] < x + w and y <= c[1] < y + h and (zs is None or c[2] in zs)}
    return out


def battlements(w, d, y, tooth=1, height=1, wall=1):
    """Alternating teeth along the rim of a w x d rectangle."""
    cells = set()
    x0, z0 = -w // 2, -d // 2
    for x in range(x0, x0 + w):
        for z in range(z0, z0 + d):
            rim = x < x0 + wall or x >= x0 + w - wall or z < z0 + wall or z >= z0 + d - wall
            if rim and ((x - x0) // tooth + (z - z0) // tooth) % 2 == 0:
                for dy in range(height):
                    cells.add((x, y + dy, z))
    return cells


def ring_wall(w, d, y0, height, wall):
    outer = centred_box(w, height, d, y0)
    inner = centred_box(w - 2 * wall, height, d - 2 * wall, y0)
    return outer - inner


def shift(cells, dx=0, dy=0, dz=0):
    return {(x + dx, y + dy, z + dz) for (x, y, z) in cells}


def mirror_x(cells):
    return cells | {(-x - 1, y, z) for (x, y, z) in cells}


def lathe(radii, y0=0, cx=0.0, cz=0.0, hollow=None):
    """A round shape turned from its radius per layer, bottom first (hollow: inner radii)."""
    cells = set()
    for i, r in enumerate(radii):
        if r > 0:
            inner = hollow[i] if hollow else 0.0
            cells |= cylinder(r, y0 + i, y0 + i + 1, cx, cz, hollow=inner)
    return cells


def sprite(rows, depth, chars="#", scale=1, y0=0, z0=None):
    """Cells of a picture drawn in text, top row first, facing the camera: each character of
    `chars` a cell `scale` wide and high, extruded `depth` cells along z, centred on x = 0."""
    width = max(len(r) for r in rows)
    x0 = -(width * scale) // 2
    z0 = -depth // 2 if z0 is None else z0
    cells = set()
    for row, text in enumerate(rows):
        gy = (len(rows) - 1 - row) * scale
        for col, ch in enumerate(text):
            if ch in chars:
                cells |= box(x0 + col * scale, x0 + (col + 1) * scale, y0 + gy, y0 + gy + scale, z0, z0 + depth)
    return cells
