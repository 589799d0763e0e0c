#!/usr/bin/env python3
"""Writes the level block sets (assets/blocksets/), the levels (assets/levels/levelNN.json) and the
level table (assets/levels/table.json) from the shapes of scripts/blocksets.py, and prints the
balance of every level.

    python3 scripts/make_levels.py [--thin build/rubbledrop] [--ball-radius 0.5]

--thin runs the game's own piece-thinning command on every written block set before the balance
is worked out, as a designer does before saving a block.

Balance: a ball frees the pieces its gathering sphere (radius minRadius + radiusMultiplier * mass)
has swept when it reaches the top of the set, so what two balls dropped on the middle free is what
lies within the second, heavier ball's sphere, centred one ball radius above the set's top. Each
level names the number of upgrades bought within it that it needs; its blocks' breakRateMultiplier
gives that many upgrades just the mass that wins, and one upgrade fewer a mass that does not.
"""

import argparse
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blocksets import SETS  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")

# One colour per material type: Stone, Marble, Iron, Bronze, Gold, Platinum.
MATERIAL_NAMES = ["Stone", "Marble", "Iron", "Bronze", "Gold", "Platinum"]
MATERIAL_COLOURS = [(0x8e, 0x8b, 0x84), (0xec, 0xe8, 0xe0), (0x62, 0x67, 0x70),
                    (0xb2, 0x6e, 0x38), (0xe9, 0xb8, 0x2e), (0xb8, 0xc2, 0xce)]
# How glossy and how metallic each material type is, for the renderer's shine.
MATERIAL_GLOSS = [0.08, 0.45, 0.5, 0.65, 0.85, 0.9]
MATERIAL_METALLIC = [0.0, 0.0, 1.0, 1.0, 1.0, 1.0]
# The sky-and-fog themes every set offers (the level set-up draws one per won level).
THEME_MATERIALS = ["#7d8796", "#c9b8a3", "#5f6f80", "#a3775a"]
# Darker parts: what a shape stands on, and its roofs and hats.
DARKER = ("Trunk", "Legs", "Plinth", "Base", "Steps", "Podium", "Arena", "Fins", "Board", "Patches", "Seams",
          "Bands")
ACCENT = ("Roof", "Hat", "Nose", "Spire", "Lamp", "Battlements", "Crown", "Head", "Deck", "Keep")
# The characters of a block's "shadeLayers", as the game reads them.
SHADE_CHARACTERS = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
LEGACY_SETS = ["cube.json", "tower.json", "pyramid.json"]

def pieces_for(number):
    """About how many pieces level `number`'s set has: from 300 at the first level rising to 5,600
    at the hundredth, the tenth levels (the hard ones) a sixth larger."""
    pieces = 300 + (5600 - 300) * (number - 1) // 99
    return min(int(pieces * 7 / 6) if number % 10 == 0 else pieces, 5800)


# Levels: block set, the number of upgrades bought within the level that it needs (a first guess:
# scripts/balance_levels.py sets the curve), and about how many pieces its set has. The first
# levels need none, so a new player wins them.
# Signs keep the resolution they are drawn at (resampling would thicken their strokes unevenly),
# and stand where the table's pieces come to their size.
SIGNS = ("WordDrop", "WordMax")
LEVELS = [(name, upgrades, None if name in SIGNS else pieces_for(number))
          for number, (name, upgrades) in enumerate([
    ("Ziggurat", 0),
    ("ArchGate", 0),
    ("Staircase", 0),
    ("Mushroom", 1),
    ("Tree", 1),
    ("Snowman", 1),
    ("LetterR", 1),
    ("CastleWall", 1),
    ("Turtle", 1),
    ("PineTree", 2),
    ("House", 2),
    ("Bridge", 2),
    ("Elephant", 2),
    ("Lighthouse", 2),
    ("Temple", 2),
    ("Castle", 2),
    ("GreatPyramid", 2),
    ("LetterA", 3),
    ("Rocket", 3),
    ("Cat", 3),
    ("WordRock", 3),
    ("Pagoda", 3),
    ("Giraffe", 3),
    ("Colosseum", 3),
    ("BigTree", 3),
    ("Robot", 4),
    ("Rook", 4),
    ("GrandCastle", 4),
    ("GrandPyramid", 4),
    ("GrandPagoda", 4),
    ("Frog", 4),
    ("GrandColosseum", 4),
    ("Heart", 1),
    ("Star", 1),
    ("Mug", 2),
    ("Hourglass", 1),
    ("Key", 2),
    ("Tent", 2),
    ("Duck", 1),
    ("Church", 4),
    ("Apple", 0),
    ("Table", 1),
    ("Alien", 2),
    ("Anchor", 1),
    ("Chair", 0),
    ("Cactus", 2),
    ("Pawn", 2),
    ("Igloo", 1),
    ("Candle", 2),
    ("Volcano", 4),
    ("Car", 0),
    ("Ghost", 1),
    ("Teapot", 2),
    ("IceCream", 1),
    ("Windmill", 0),
    ("Penguin", 2),
    ("Bell", 2),
    ("Barn", 1),
    ("WordDrop", 2),
    ("ClockTower", 4),
    ("Cupcake", 0),
    ("Rabbit", 1),
    ("Stonehenge", 2),
    ("Train", 1),
    ("Owl", 0),
    ("Vase", 2),
    ("Dice", 2),
    ("Pig", 1),
    ("SailingBoat", 2),
    ("Skyscraper", 4),
    ("Cake", 0),
    ("Dinosaur", 1),
    ("Trophy", 2),
    ("Hammer", 1),
    ("WordMax", 0),
    ("Crown", 2),
    ("Aeroplane", 2),
    ("Obelisk", 1),
    ("Snail", 2),
    ("IronTower", 4),
    ("TeddyBear", 0),
    ("Burger", 1),
    ("Gift", 2),
    ("BowlingPin", 1),
    ("Octopus", 0),
    ("SwordInStone", 2),
    ("Dog", 2),
    ("TreasureChest", 1),
    ("Whale", 2),
    ("LeaningTower", 4),
    ("Fountain", 0),
    ("King", 1),
    ("Sandcastle", 2),
    ("Smiley", 1),
    ("PalmTree", 0),
    ("CatFace", 2),
    ("Flower", 2),
    ("WordWin", 1),
    ("WordGold", 2),
    ("Number100", 4),
], start=1)]


def material_of(number):
    """The material type of level `number`: the six rise from Stone to Platinum over the table."""
    return MATERIAL_NAMES[min((number - 1) * len(MATERIAL_NAMES) // len(LEVELS), len(MATERIAL_NAMES) - 1)]


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def block_colours(name, index):
    shade = 0.8 if name.startswith(DARKER) else 0.92 if name.startswith(ACCENT) else 1.0
    shade *= 1.0 if index % 2 == 0 else 0.96
    return [hex_colour(tuple(c * shade for c in rgb)) for rgb in MATERIAL_COLOURS]


def resample(cells, scale):
    """The same shape at `scale` times the resolution: a cell is filled when the cell of the
    original shape it falls in is."""
    if scale == 1.0:
        return set(cells)
    xs, ys, zs = zip(*cells)
    out = set()
    for x in range(int(math.floor(min(xs) * scale)) - 1, int(math.ceil((max(xs) + 1) * scale)) + 1):
        for y in range(0, int(math.ceil((max(ys) + 1) * scale)) + 1):
            for z in range(int(math.floor(min(zs) * scale)) - 1, int(math.ceil((max(zs) + 1) * scale)) + 1):
                if (math.floor((x + 0.5) / scale), math.floor((y + 0.5) / scale),
                        math.floor((z + 0.5) / scale)) in cells:
                    out.add((x, y, z))
    return out


def set_parts(name, scale=1.0):
    """The set's blocks as (name, cells) in one grid, disjoint, empty parts dropped."""
    parts = []
    taken = set()
    for part in SETS[name][0]():
        part_name, cells = part[0], part[1]
        own = resample({c for c in cells if c not in taken and c[1] >= 0}, scale)
        taken |= {c for c in cells if c[1] >= 0}
        own -= set().union(*(p for _, p in parts)) if parts else set()
        if own:
            parts.append((part_name, own))
    return parts


def set_paint(name, scale=1.0):
    """The painted cells of the set at `scale`, {cell: "#rrggbb"}: a part may come with a third
    element, the colours of some of its cells (eyes, ribbons), which the set keeps as shades."""
    paint = {}
    for part in SETS[name][0]():
        if len(part) > 2:
            paint.update(part[2])
    if not paint or scale == 1.0:
        return paint
    out = {}
    for cells in (c for _, c in set_parts(name, scale)):
        for x, y, z in cells:
            source = (math.floor((x + 0.5) / scale), math.floor((y + 0.5) / scale), math.floor((z + 0.5) / scale))
            if source in paint:
                out[(x, y, z)] = paint[source]
    return out


def scale_for(name, pieces):
    """The resolution at which the set has about `pieces` pieces."""
    native = sum(len(cells) for _, cells in set_parts(name))
    scale = (pieces / native) ** (1.0 / 3.0)
    for _ in range(8):
        count = sum(len(cells) for _, cells in set_parts(name, scale))
        scale *= (pieces / count) ** (1.0 / 3.0)
    return scale


FACES = ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1))


def grounded(cells):
    """The cells a chain of face neighbours links to the lowest layer: the game frees the rest at
    the first contact, as they would hang by an edge or in the air."""
    ground = min(c[1] for c in cells)
    reached = {c for c in cells if c[1] == ground}
    queue = list(reached)
    while queue:
        x, y, z = queue.pop()
        for dx, dy, dz in FACES:
            n = (x + dx, y + dy, z + dz)
            if n in cells and n not in reached:
                reached.add(n)
                queue.append(n)
    return reached


def two_blocks(parts):
    """A shape drawn as one part is cut at half its height into a base and the rest, as every
    level has at least two blocks to break."""
    if len(parts) != 1:
        return parts
    name, cells = parts[0]
    ys = sorted(c[1] for c in cells)
    cut = ys[len(ys) // 2]
    base = {c for c in cells if c[1] < cut}
    top = cells - base
    return [(name + "Base", base), (name, top)] if base and top else parts


def stand(parts):
    """The parts with the cells added that make every piece stand: a cell held only by an edge or
    a corner gets the face cell between it and what holds it, and a cell over nothing a column
    down to what is below it. The added cells go to the part of the cell they hold up."""
    parts = [(name, set(cells)) for name, cells in parts]
    for _ in range(10000):
        every = set().union(*(c for _, c in parts))
        reached = grounded(every)
        loose = every - reached
        if not loose:
            return parts
        # The loose cell nearest the ground, and the cells that would join it to the rest.
        x, y, z = min(loose, key=lambda c: (c[1], c))
        owner = next(cells for _, cells in parts if (x, y, z) in cells)
        joined = False
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    if (dx, dy, dz) == (0, 0, 0) or (x + dx, y + dy, z + dz) not in reached:
                        continue
                    # Walk from the held cell to the loose one an axis at a time.
                    step = [x + dx, y + dy, z + dz]
                    for axis, d in ((1, dy), (0, dx), (2, dz)):
                        if d:
                            step[axis] -= d
                            owner.add(tuple(step))
                    joined = True
                    break
                if joined:
                    break
            if joined:
                break
        if not joined:
            below = [c[1] for c in reached if c[0] == x and c[2] == z and c[1] < y]
            for fill in range(max(below) + 1 if below else min(c[1] for c in every), y):
                owner.add((x, fill, z))
    raise SystemExit("the shape does not stand after 10000 joins")


def layers_of(cells):
    xs = [c[0] for c in cells]
    ys = [c[1] for c in cells]
    zs = [c[2] for c in cells]
    low = (min(xs), min(ys), min(zs))
    size = (max(xs) - low[0] + 1, max(ys) - low[1] + 1, max(zs) - low[2] + 1)
    grid = [[["."] * size[0] for _ in range(size[2])] for _ in range(size[1])]
    for x, y, z in cells:
        grid[y - low[1]][z - low[2]][x - low[0]] = "#"
    return low, size, [["".join(row) for row in layer] for layer in grid]


# Every set is drawn this much larger than its piece size in blocksets.py says (larger sets stack
# higher, and a ball must fall further through the rubble of the upper blocks).
SIZE = 1.0


def set_json(name, piece_size, pieces):
    # Thin strokes (letters) keep their own resolution: resampling would thicken them unevenly.
    scale = scale_for(name, pieces) if pieces else 1.0
    piece_size = round(piece_size * SIZE / scale, 4)
    parts = stand(two_blocks(set_parts(name, scale)))
    paint = set_paint(name, scale)
    every = set().union(*(cells for _, cells in parts))
    xs = [c[0] for c in every]
    zs = [c[2] for c in every]
    # The set is centred on its own origin in x and z and stands on y = 0.
    centre_x = (min(xs) + max(xs) + 1) / 2.0
    centre_z = (min(zs) + max(zs) + 1) / 2.0
    ground = min(c[1] for c in every)
    blocks = []
    for index, (part_name, cells) in enumerate(parts):
        low, size, layers = layers_of(cells)
        position = [round((low[0] + size[0] / 2.0 - centre_x) * piece_size, 4),
                    round((low[1] - ground) * piece_size, 4),
                    round((low[2] + size[2] / 2.0 - centre_z) * piece_size, 4)]
        block = {"name": part_name, "position": position, "materials": block_colours(part_name, index),
                 "thresholds": [1, 2, 3, 4, 5], "breakRateMultiplier": [0, 1, 2, 3, 4, 5], "layers": layers}
        painted = {c: paint[c] for c in cells if c in paint}
        if painted:
            shades = sorted(set(painted.values()))
            grid = [[list(row) for row in layer] for layer in layers]
            for (x, y, z), colour in painted.items():
                grid[y - low[1]][z - low[2]][x - low[0]] = SHADE_CHARACTERS[shades.index(colour)]
            block["shades"] = shades
            block["shadeLayers"] = [["".join(row) for row in layer] for layer in grid]
        blocks.append(block)
    return {"name": name, "pieceSize": piece_size, "themeMaterials": THEME_MATERIALS, "blocks": blocks}


def pieces_of(block, piece_size):
    """Centres of a block's pieces in the set's space, as the game places them."""
    layers = block["layers"]
    size_x = max(len(row) for layer in layers for row in layer)
    size_z = max(len(layer) for layer in layers)
    px, py, pz = block["position"]
    out = []
    for y, layer in enumerate(layers):
        for z, row in enumerate(layer):
            for x, ch in enumerate(row):
                if ch == "#":
                    out.append((px + (x + 0.5) * piece_size - size_x * piece_size / 2.0,
                                py + (y + 0.5) * piece_size,
                                pz + (z + 0.5) * piece_size - size_z * piece_size / 2.0))
    return out


def box_distance(point, centre, half):
    d = [max(abs(p - c) - half, 0.0) for p, c in zip(point, centre)]
    return math.sqrt(sum(v * v for v in d))


# The game camera (the start camera of the game scene): the player taps the piece nearest the
# middle of the screen, and the ball falls where that tap's ray meets a block's box.
CAMERA = (0.0, 11.5, -13.0)
CAMERA_TARGET = (0.0, 2.5, 0.0)
DROP_HEIGHT = 9.0


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalise(a):
    n = math.sqrt(dot(a, a))
    return tuple(x / n for x in a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Balance:
    """What two balls dropped by a plain player free. Each ball falls at the point where the ray
    through the held piece nearest the screen's middle meets the first block box; it gathers what
    its sphere holds when it reaches the first box below it, and frees those pieces of every block
    whose box it then falls into, until held pieces stop it."""

    def __init__(self, setting, ball_radius):
        self.min_radius = setting.get("minRadius", 0.15)
        self.radius_multiplier = setting.get("radiusMultiplier", 0.43)
        self.threshold = setting.get("triggerDamageTaken", 95)
        self.ball_radius = ball_radius
        self.forward = normalise(sub(CAMERA_TARGET, CAMERA))
        self.right = normalise(cross((0.0, 1.0, 0.0), self.forward))
        self.up = cross(self.forward, self.right)

    def radius(self, mass):
        return self.min_radius + self.radius_multiplier * (7 if mass == 100 else mass if mass > 0 else 1)

    def aim(self, held):
        """The held piece nearest the middle of the screen."""
        def off_centre(p):
            v = sub(p, CAMERA)
            depth = dot(v, self.forward)
            return (dot(v, self.right) / depth) ** 2 + (dot(v, self.up) / depth) ** 2
        return min(held, key=off_centre)

    @staticmethod
    def ray_box(origin, direction, low, high):
        near, far = -1e9, 1e9
        for o, d, lo, hi in zip(origin, direction, low, high):
            if abs(d) < 1e-9:
                if o < lo or o > hi:
                    return None
                continue
            a, b = (lo - o) / d, (hi - o) / d
            near, far = max(near, min(a, b)), min(far, max(a, b))
        return near if near <= far and far > 0 else None

    def collapse(self, data, first_mass):
        size = data["pieceSize"]
        half = size / 2.0
        blocks = [pieces_of(b, size) for b in data["blocks"]]
        boxes = [(tuple(min(p[i] for p in ps) - half for i in range(3)),
                  tuple(max(p[i] for p in ps) + half for i in range(3))) for ps in blocks]
        held = {(b, i) for b, ps in enumerate(blocks) for i in range(len(ps))}
        rb = self.ball_radius
        for ball in range(2):
            if not held:
                break
            target = self.aim([blocks[b][i] for b, i in held])
            direction = normalise(sub(target, CAMERA))
            t = min(t for t in (self.ray_box(CAMERA, direction, lo, hi) for lo, hi in boxes) if t is not None)
            x, z = CAMERA[0] + direction[0] * t, CAMERA[2] + direction[2] * t
            below = [b for b, (lo, hi) in enumerate(boxes)
                     if lo[0] - rb <= x <= hi[0] + rb and lo[2] - rb <= z <= hi[2] + rb]
            if not below:
                continue
            first = max(below, key=lambda b: boxes[b][1][1])
            centre = (x, boxes[first][1][1] + rb, z)
            radius = self.radius(first_mass + ball)
            gathered = {(b, i) for b, i in held if box_distance(centre, blocks[b][i], half) <= radius}
            entered = set()
            reached = first
            while reached is not None:
                entered.add(reached)
                freed = {(c, i) for c, i in gathered if c == reached}
                held -= freed
                gathered -= freed
                # The ball falls on until a held piece under it stops it.
                floor = max((blocks[c][i][1] + half for c, i in held
                             if abs(blocks[c][i][0] - x) < half + rb * 0.7 and abs(blocks[c][i][2] - z) < half + rb * 0.7),
                            default=0.0)
                deeper = [c for c in below if c not in entered and boxes[c][1][1] >= floor - 1e-6]
                reached = max(deeper, key=lambda c: boxes[c][1][1]) if deeper else None
        damage = []
        for b, ps in enumerate(blocks):
            left = sum(1 for c, _ in held if c == b)
            damage.append(max(int(100.0 * (len(ps) - left) / len(ps)), 1))
        return int(sum(damage) / len(damage))

    def winning_mass(self, data):
        """The lightest whole mass of the first ball with which the level is won, or None."""
        for mass in range(1, 41):
            if self.collapse(data, mass) >= self.threshold:
                return mass
        return None


def upgrade_prices(count, steps=(50, 50)):
    """The prices of the next `count` mass or speed upgrades after `bought`, the cheaper first."""
    def prices(bought):
        owned = [0, 0]
        for _ in range(bought):
            owned[0 if owned[0] <= owned[1] else 1] += 1
        out = []
        for _ in range(count):
            kind = 0 if owned[0] <= owned[1] else 1
            out.append(steps[kind] * owned[kind] + 100)
            owned[kind] += 1
        return out
    return prices


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--thin", metavar="RUBBLEDROP", help="the game binary whose --decrease-pieces thins the sets")
    parser.add_argument("--ball-radius", type=float, default=0.25, help="radius of a ball's own collider, metres")
    args = parser.parse_args()

    with open(os.path.join(ASSETS, "setting.json")) as f:
        balance = Balance(json.load(f), args.ball_radius)
    os.makedirs(os.path.join(ASSETS, "levels"), exist_ok=True)

    files = []
    balanced = set()
    for name, _, target in LEVELS:
        path = os.path.join(ASSETS, "blocksets", name[0].lower() + name[1:] + ".json")
        data = set_json(name, SETS[name][1], target)
        # A shape that has not changed keeps the masses balance_levels.py found for it.
        if os.path.exists(path):
            with open(path) as f:
                old = json.load(f)
            if ([(b["name"], b["layers"], b.get("shadeLayers")) for b in old["blocks"]] ==
                    [(b["name"], b["layers"], b.get("shadeLayers")) for b in data["blocks"]]):
                for block, previous in zip(data["blocks"], old["blocks"]):
                    block["breakRateMultiplier"] = previous["breakRateMultiplier"]
                balanced.add(path)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        if args.thin:
            subprocess.run([args.thin, "--decrease-pieces", path], check=True, stdout=subprocess.DEVNULL)
        files.append(path)

    with open(os.path.join(ASSETS, "blocksets", "blocksets.json"), "w") as f:
        json.dump({"blockSets": LEGACY_SETS + [os.path.basename(p) for p in files],
                   "materialGloss": MATERIAL_GLOSS, "materialMetallic": MATERIAL_METALLIC}, f, indent=2)
        f.write("\n")

    table = []
    unwinnable = []
    bought = 0
    rows = []
    for number, ((name, upgrades, _), path) in enumerate(zip(LEVELS, files), start=1):
        with open(path) as f:
            data = json.load(f)
        if path in balanced:
            multipliers = data["blocks"][0]["breakRateMultiplier"]
            first = multipliers[upgrades + 1]
        else:
            first = balance.winning_mass(data)
            if first is None:
                unwinnable.append(name)
                first = 40
        # breakRateMultiplier[k + 1] is the first ball's mass with k upgrades bought in the level.
        multipliers = [0] + [max(first - (upgrades + 1 - j), 1) for j in range(1, 6)]
        for block in data["blocks"]:
            block["breakRateMultiplier"] = multipliers
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        needed = next(k for k in range(6) if k == 5 or multipliers[k + 1] >= first)
        pieces = sum(sum(row.count("#") for layer in b["layers"] for row in layer) for b in data["blocks"])
        material = material_of(number)
        cost = sum(upgrade_prices(needed)(bought))
        bought += needed
        rows.append([number, name, len(data["blocks"]), pieces, material, needed, cost, multipliers])
        table.append({"_key": number, "_value": "levels/level%02d.json" % number})

    # Each level's multiplier pays, at a collapse of 95, for the upgrades the next level needs.
    for i, row in enumerate(rows):
        next_cost = rows[i + 1][6] if i + 1 < len(rows) else row[6]
        multiplier = max(5, int(math.ceil(next_cost * 1.1 / 95 / 5.0)) * 5)
        if i > 0:
            multiplier = max(multiplier, rows[i - 1][8])
        row.append(multiplier)
        level = {"breakableObjects": "BlockSets/" + row[1], "decoyBreakableObjects": "BlockSets/" + row[1] + "Decoy",
                 "materialType": row[4], "earnCoinMultiplier": multiplier}
        with open(os.path.join(ASSETS, "levels", "level%02d.json" % row[0]), "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")
    with open(os.path.join(ASSETS, "levels", "table.json"), "w") as f:
        json.dump({"restartLevelIndex": 2, "levelPathsByIndex": table}, f, indent=2)
        f.write("\n")

    if unwinnable:
        print("not won by any first ball up to mass 40: " + ", ".join(unwinnable))
    print("level set blocks pieces material upgrades cost breakRateMultiplier coins")
    for number, name, blocks, pieces, material, needed, cost, multipliers, coin in rows:
        print("%2d %-14s %d %5d %-8s %d %5d %s x%d" % (number, name, blocks, pieces, material, needed, cost,
                                                     multipliers, coin))


if __name__ == "__main__":
    main()
