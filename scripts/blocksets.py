"""The designed block sets of the level table, as lists of named parts (blocks) of voxel cells.

Every part's bounding box stands over the set's centre column, so that a ball dropped on the
middle of the set passes into every block: a block no ball reaches would keep the collapse low.
"""

import math

from blockshapes import (arch, battlements, box, centred_box, cone, cylinder, ellipsoid, glyph, lathe,
                         mirror_x, ring_wall, shift, sprite, stairs, step_pyramid, windows_cut, word)


def ziggurat():
    return [("Ziggurat", step_pyramid(11, 1, shrink=1) | centred_box(1, 1, 1, 6))]


def arch_gate():
    cells = arch(span=6, height=10, thickness=3, depth=4)
    base = centred_box(16, 1, 6)
    return [("Arch", shift(cells, dy=1) | base)]


def staircase():
    cells = stairs(width=8, steps=8, step_depth=2, step_height=1)
    rail = {(x, y, z) for (x, y, z) in stairs(1, 8, 2, 1)}
    return [("Stairs", cells | shift(rail, dx=-4, dy=1) | shift(rail, dx=4, dy=1))]


def mushroom():
    stem = cylinder(1.8, 0, 8) | cylinder(2.3, 0, 2)
    cap = ellipsoid(5.0, 3.6, 5.0, 7.5)
    cap = {c for c in cap if c[1] >= 7}
    # White spots on a cap read as a mushroom even in one colour: small bumps.
    spots = set()
    for x, z in ((-3, -3), (2, -4), (3, 2), (-3, 2), (0, 0)):
        top = max((c[1] for c in cap if c[0] == x and c[2] == z), default=None)
        if top is not None:
            spots |= {(x, top + 1, z), (x + 1, top + 1, z)}
    return [("Mushroom", stem | cap | spots)]


def tree():
    trunk = cylinder(1.5, 1, 9) | cylinder(5.0, 0, 1) | cylinder(2.5, 1, 2)
    crown = ellipsoid(5.0, 4.2, 5.0, 10.5)
    return [("Trunk", trunk), ("Crown", crown - trunk)]


def snowman():
    low = ellipsoid(4.5, 4.0, 4.5, 4.0)
    mid = shift(ellipsoid(3.3, 3.0, 3.3, 3.0), dy=7)
    head = shift(ellipsoid(2.4, 2.2, 2.4, 2.2), dy=12)
    hat = centred_box(3, 3, 3, 16) | centred_box(5, 1, 5, 16)
    nose = box(0, 1, 14, 15, -4, -2)
    return [("Base", low), ("Middle", mid - low), ("Head", (head | nose) - mid), ("Hat", hat - head)]


def sign(text, scale, board_depth=1):
    """Letters raised from a board with a frame and two feet, facing the camera: board and letters
    both stand the full height, so a ball that falls into one falls into the other."""
    width = len(text) * 5 * scale + (len(text) - 1) * scale
    w, h = width + 4, 7 * scale + 4
    x0 = -w // 2
    board = box(x0, x0 + w, 1, 1 + h, 1, 1 + board_depth)
    frame = box(x0, x0 + w, 1, 1 + h, 1, 2) - box(x0 + 1, x0 + w - 1, 2, h, 1, 2)
    frame = shift(frame, dz=-2) | shift(frame, dz=-1)
    feet = box(x0, x0 + 3, 0, 1, -1, 3 + board_depth) | box(x0 + w - 3, x0 + w, 0, 1, -1, 3 + board_depth)
    raised = set()
    x = x0 + 2
    for letter in text:
        raised |= glyph(letter, scale, 2, x0=x, y0=3, z0=-1)
        x += 6 * scale
    return [("Board", board | frame | feet), ("Letters" if len(text) > 1 else "Letter" + text, raised)]


def letter_r():
    return sign("R", 2)


def castle_wall():
    wall = centred_box(22, 8, 3)
    wall = windows_cut(wall, xs=range(-9, 9, 5), ys=[3], w=2, h=3)
    gate = box(-1, 1, 0, 3, -2, 2)
    top = battlements(22, 3, 8, tooth=2, height=2, wall=1)
    return [("Wall", wall - gate), ("Battlements", top)]


def turtle():
    # Seen from the side: walking to the right, head raised in front.
    shell = ellipsoid(6.5, 3.6, 5.0, 1.8)
    shell = {c for c in shell if c[1] >= 1}
    rim = {c for c in ellipsoid(7.0, 1.0, 5.4, 1.5) if c[1] == 1}
    legs = set()
    for sx in (-5, 3):
        for sz in (-4, 2):
            legs |= box(sx, sx + 2, 0, 2, sz, sz + 2)
    neck = box(6, 8, 1, 3, -1, 1)
    head = ellipsoid(1.7, 1.5, 1.5, 3.5, cx=9.0)
    tail = box(-8, -6, 1, 2, 0, 1)
    return [("Shell", shell | rim), ("Body", (legs | neck | head | tail) - shell - rim)]


def pine_tree():
    trunk = cylinder(1.2, 1, 9) | cylinder(5.5, 0, 1)
    tiers = []
    y = 3
    for radius, height in ((6.0, 5), (4.6, 5), (3.2, 5)):
        tiers.append(cone(radius, y, height))
        y += 3
    star = centred_box(1, 2, 1, y + 2)
    parts = [("Trunk", trunk)]
    taken = set(trunk)
    for i, tier in enumerate(tiers):
        own = tier - taken
        parts.append(("Tier" + str(i + 1), own))
        taken |= own
    parts[-1] = (parts[-1][0], parts[-1][1] | star)
    return parts


def house():
    walls = ring_wall(14, 10, 0, 7, 1)
    walls = windows_cut(walls, xs=[-5, 3], ys=[3], w=2, h=2)
    walls -= box(-1, 1, 0, 4, -5, -4)
    floor = centred_box(14, 1, 10, 0)
    roof = set()
    for i in range(6):
        roof |= box(-8 + i, 8 - i, 7 + i, 8 + i, -6, 6)
    chimney = box(3, 5, 9, 14, 1, 3)
    return [("Walls", walls | floor), ("Roof", roof | chimney)]


def bridge():
    span = arch(span=12, height=8, thickness=2, depth=6)
    piers = centred_box(4, 8, 6, cx=-11) | centred_box(4, 8, 6, cx=11)
    deck = centred_box(28, 1, 6, 8)
    rails = set()
    for x in range(-14, 14):
        for z in (-3, 2):
            if x % 3 == 0:
                rails |= box(x, x + 1, 9, 11, z, z + 1)
            rails |= box(x, x + 1, 11, 12, z, z + 1)
    return [("Arch", span | piers), ("Deck", deck | rails)]


def elephant():
    body = ellipsoid(6.5, 4.2, 4.5, 8.0)
    legs = set()
    for sx in (-5, 3):
        for sz in (-3, 1):
            legs |= box(sx, sx + 2, 0, 6, sz, sz + 2)
    head = ellipsoid(2.8, 2.8, 2.6, 10.0, cx=-7.5)
    ears = ellipsoid(0.9, 2.6, 2.6, 10.0, cx=-6.0, cz=-3.2) | ellipsoid(0.9, 2.6, 2.6, 10.0, cx=-6.0, cz=3.2)
    trunk = set()
    for y in range(2, 9):
        trunk |= box(-11 + (0 if y > 4 else -1), -9 + (0 if y > 4 else -1), y, y + 1, -1, 1)
    tail = box(6, 7, 5, 8, 0, 1)
    ground = box(-11, 8, 0, 1, -6, 6)
    return [("Legs", shift(legs - body, dy=1) | ground), ("Body", shift(body | head | ears | trunk | tail, dy=1))]


def lighthouse():
    base = cylinder(5.0, 0, 2)
    tower = set()
    for y in range(2, 16):
        r = 3.6 - (y - 2) * 0.08
        tower |= cylinder(r, y, y + 1, hollow=r - 1.2)
    lamp = cylinder(2.6, 16, 19, hollow=1.6) - box(-3, 3, 17, 18, -1, 1) - box(-1, 1, 17, 18, -3, 3)
    balcony = cylinder(3.6, 16, 17)
    roof = cone(3.0, 19, 3)
    return [("Tower", base | tower), ("Lamp", lamp | balcony | roof)]


def temple():
    steps = step_pyramid(22, 1, shrink=1, depth=14)
    steps = {c for c in steps if c[1] < 3}
    columns = set()
    for x in range(-9, 10, 3):
        for z in (-5, 4):
            columns |= box(x, x + 2, 3, 11, z, z + 1)
    roof = set()
    for i in range(4):
        roof |= box(-10 + 2 * i, 10 - 2 * i, 11 + i, 12 + i, -6, 6)
    return [("Steps", steps), ("Columns", columns), ("Roof", roof)]


def castle(size=1):
    w = 20 * size
    walls = ring_wall(w, w, 0, 6 * size, 2)
    walls -= box(-2, 2, 0, 4, -w // 2, -w // 2 + 2)
    towers = set()
    for cx in (-w // 2 + 2, w // 2 - 2):
        for cz in (-w // 2 + 2, w // 2 - 2):
            towers |= cylinder(2.8, 0, 9 * size, cx=cx, cz=cz)
            towers |= cone(3.2, 9 * size, 4, cx=cx, cz=cz)
    top = battlements(w, w, 6 * size, tooth=2, height=1, wall=2)
    keep = centred_box(8, 12 * size, 8) | battlements(8, 8, 12 * size, tooth=2, height=1, wall=1)
    keep = windows_cut(keep, xs=[-2, 1], ys=[5 * size], w=1, h=2)
    foundation = centred_box(w + 2, 1, w + 2)
    lift = lambda cells: shift(cells, dy=1)  # noqa: E731
    return [("Walls", lift((walls | top) - towers)), ("Towers", lift(towers)), ("Keep", lift(keep) | foundation)]


def great_pyramid(base=26, bands=3, courses=False):
    """Bands of the pyramid from the bottom up; or, with `courses`, alternate courses of stone in
    two shades, so that each part runs the full height."""
    cells = step_pyramid(base, 1, shrink=1)
    if courses:
        return [("Courses", {c for c in cells if c[1] % 2 == 0}), ("Bands", {c for c in cells if c[1] % 2 == 1})]
    top = max(c[1] for c in cells) + 1
    cut = [top * i // bands for i in range(bands + 1)]
    names = ["Base", "Middle", "Top", "Cap"]
    return [(names[i], {c for c in cells if cut[i] <= c[1] < cut[i + 1]}) for i in range(bands)]


def letter_a():
    return sign("A", 3)


def rocket():
    body = cylinder(3.0, 3, 20)
    nose = cone(3.0, 20, 6)
    fins = set()
    for i in range(4):
        h = 8 - 2 * i
        fins |= box(3 + i, 4 + i, 0, h, 0, 1) | box(-4 - i, -3 - i, 0, h, 0, 1)
        fins |= box(0, 1, 0, h, 3 + i, 4 + i) | box(0, 1, 0, h, -4 - i, -3 - i)
    legs = cylinder(3.0, 0, 3, hollow=2.0)
    window = {c for c in cylinder(3.0, 13, 16) if c[2] < -1 and abs(c[0]) <= 1}
    pad = cylinder(7.5, 0, 1)
    return [("Body", shift((body - window) | fins | legs, dy=1) | pad), ("Nose", shift(nose, dy=1))]


def cat():
    body = ellipsoid(4.0, 5.0, 3.6, 5.0)
    head = shift(ellipsoid(3.2, 2.8, 3.0, 2.8), dy=9, dz=-1)
    ears = box(-3, -1, 14, 15, -2, 0) | box(-3, -2, 15, 16, -2, 0)
    ears |= box(1, 3, 14, 15, -2, 0) | box(2, 3, 15, 16, -2, 0)
    paws = box(-3, -1, 0, 2, -5, -2) | box(1, 3, 0, 2, -5, -2)
    tail = set()
    for i in range(8):
        tail |= box(3 + i // 3, 5 + i // 3, i, i + 1, 3, 5)
    return [("Body", body | paws | tail), ("Head", (head | ears) - body)]


def word_block(text, scale):
    plinth_w = len(text) * 6 * scale + 2
    letters = word(text, scale, 2 * scale)
    plinth = centred_box(plinth_w, 2, 3 * scale + 2)
    return [("Plinth", plinth), ("Word", shift(letters, dy=2))]


def pagoda(tiers=5):
    w = 18
    walls = centred_box(w + 4, 2, w + 4)
    roofs = set()
    y = 2
    for i in range(tiers):
        storey = ring_wall(w, w, y, 4, 1)
        walls |= windows_cut(storey, xs=[-1], ys=[y + 1], w=2, h=2)
        roofs |= centred_box(w + 4, 1, w + 4, y + 4) | centred_box(w + 2, 1, w + 2, y + 5)
        y += 6
        w -= 3
    roofs |= centred_box(2, 5, 2, y) | centred_box(4, 1, 4, y + 1)
    return [("Walls", walls - roofs), ("Roofs", roofs)]


def giraffe():
    legs = set()
    for sx in (-4, 3):
        for sz in (-2, 1):
            legs |= box(sx, sx + 2, 0, 9, sz, sz + 2)
    body = ellipsoid(6.0, 3.0, 3.4, 11.0)
    neck = set()
    for i in range(12):
        neck |= box(-6 + i // 4, -3 + i // 4, 12 + i, 13 + i, -1, 2)
    head = ellipsoid(2.6, 1.6, 1.6, 25.0, cx=-4.5, cz=0.5)
    horns = box(-5, -4, 26, 28, 0, 1) | box(-3, -2, 26, 28, 0, 1)
    tail = box(6, 7, 7, 11, 0, 1)
    animal = legs | body | tail | neck | head | horns
    patches = {c for c in animal if (c[0] // 2 + c[1] // 2 + c[2] // 2) % 3 == 0 and c[1] < 24}
    return [("Coat", animal - patches), ("Patches", patches)]


def colosseum():
    outer = cylinder(14.0, 0, 10, hollow=10.5)
    arches = set()
    for c in outer:
        x, y, z = c
        angle_cell = (int((x + 30) * 0.8) + int((z + 30) * 0.8)) % 4
        if y in (2, 3, 6, 7) and angle_cell == 0:
            arches.add(c)
    ring = outer - arches
    top = {c for c in cylinder(14.0, 10, 12, hollow=12.5) if (c[0] + c[2]) % 3 != 0}
    arena = cylinder(10.5, 0, 1)
    seats = set()
    for i in range(4):
        seats |= cylinder(10.5 - i, 1 + i, 2 + i, hollow=9.5 - i)
    return [("Arena", arena | seats), ("Ring", ring), ("Crown", top)]


def big_tree():
    trunk = cylinder(2.5, 0, 16) | cylinder(3.5, 0, 2) | cylinder(8.0, 0, 1)
    branches = box(-7, 7, 10, 12, -1, 1) | box(-1, 1, 10, 12, -6, 6)
    crown = ellipsoid(8.5, 6.0, 8.0, 17.0) | ellipsoid(5.0, 4.5, 5.0, 21.5, cx=-3) | ellipsoid(4.5, 4.0, 4.5, 20.5, cx=4)
    return [("Trunk", trunk | branches), ("Crown", crown - trunk - branches)]


def robot():
    legs = box(-4, -1, 0, 8, -2, 2) | box(1, 4, 0, 8, -2, 2)
    feet = box(-5, -1, 0, 2, -4, 2) | box(1, 5, 0, 2, -4, 2)
    body = centred_box(12, 9, 6, 8)
    arms = box(-9, -6, 9, 17, -1, 2) | box(6, 9, 9, 17, -1, 2) | box(-9, -6, 6, 9, -2, 3) | box(6, 9, 6, 9, -2, 3)
    head = centred_box(8, 6, 6, 18) - box(-3, -1, 20, 22, -3, -2) - box(1, 3, 20, 22, -3, -2)
    neck = centred_box(2, 1, 2, 17)
    antenna = box(0, 1, 24, 27, 0, 1)
    robot = legs | feet | body | arms | neck | head | antenna
    seams = {c for c in robot if c[1] % 4 == 0 or c[1] == max(y for _, y, _ in robot)}
    return [("Armour", robot - seams), ("Seams", seams)]


def dragon_bridge():
    return bridge()


# name -> (parts, piece size in metres). The piece size sets the set's size on screen.
SETS = {
    "Ziggurat": (ziggurat, 0.26),
    "ArchGate": (arch_gate, 0.24),
    "Staircase": (staircase, 0.26),
    "Mushroom": (mushroom, 0.22),
    "Tree": (tree, 0.22),
    "Snowman": (snowman, 0.22),
    "LetterR": (letter_r, 0.22),
    "CastleWall": (castle_wall, 0.22),
    "Turtle": (turtle, 0.22),
    "PineTree": (pine_tree, 0.22),
    "House": (house, 0.24),
    "Bridge": (bridge, 0.2),
    "Elephant": (elephant, 0.22),
    "Lighthouse": (lighthouse, 0.22),
    "Temple": (temple, 0.2),
    "Castle": (castle, 0.2),
    "GreatPyramid": (great_pyramid, 0.2),
    "LetterA": (letter_a, 0.18),
    "Rocket": (rocket, 0.2),
    "Cat": (cat, 0.22),
    "WordRock": (lambda: word_block("ROCK", 2), 0.14),
    "Pagoda": (pagoda, 0.2),
    "Giraffe": (giraffe, 0.2),
    "Colosseum": (colosseum, 0.18),
    "BigTree": (big_tree, 0.18),
    "Robot": (robot, 0.2),
    "WordDrop": (lambda: sign("DROP", 3), 0.1),
    "GrandCastle": (lambda: castle(2), 0.17),
    "GrandPyramid": (lambda: great_pyramid(34, courses=True), 0.17),
    "GrandPagoda": (lambda: pagoda(6), 0.19),
    "WordMax": (lambda: sign("MAX", 4), 0.1),
    "GrandColosseum": (colosseum, 0.2),
}


# The shapes of levels 33 to 100. Most are seen from the front by the game's camera, so their
# outline does the telling: pictures drawn in text (sprite) stand on a plinth, round things are
# turned (lathe), and every part still stands over the centre column.


def halves(name, cells):
    """A shape as its left and right halves: a ball dropped on the middle reaches both, where a
    top part would keep it from the one below."""
    return [(name + "Left", {c for c in cells if c[0] < 0}), (name + "Right", {c for c in cells if c[0] >= 0})]


def on_plinth(parts, width, depth, height=1, name="Plinth"):
    """The parts lifted onto a plinth that joins the lowest part, so the plinth runs under all."""
    lifted = [(n, shift(c, dy=height)) for n, c in parts]
    plinth = centred_box(width, height, depth)
    first_name, first = lifted[0]
    return [(first_name, first | plinth)] + lifted[1:]


# The colours a picture paints its features in: o dark (eyes, mouths), w light, r red.
PAINT = {"o": "#2a2a2e", "w": "#ffffff", "r": "#c0392b", "g": "#3c8d3c"}


def picture(rows, depth, scale=1, name="Picture"):
    """A picture drawn in text on a plinth: '#' a plain cell, a PAINT character a cell painted
    through the picture's depth, so eyes and mouths read from the camera."""
    cells = sprite(rows, depth, chars="#" + "".join(PAINT), scale=scale)
    paint = {}
    for ch, colour in PAINT.items():
        for c in sprite(rows, depth, chars=ch, scale=scale):
            paint[c] = colour
    width = max(len(r) for r in rows) * scale + 2
    [(part_name, lifted)] = on_plinth([(name, cells)], width, depth + 2)
    return [(part_name, lifted, {(x, y + 1, z): colour for (x, y, z), colour in paint.items()})]


def heart():
    return picture([".##...##.", "####.####", "#########", "#########", ".#######.", "..#####..",
                    "...###...", "....#...."], 5, 2)


def star():
    return picture(["....#....", "....#....", "...###...", "#########", ".#######.", "..#####..",
                    "..##.##..", ".##...##.", "##.....##"], 5, 2)


def crescent_moon():
    return picture(["...####..", ".###.....", "###......", "##.......", "##.......", "##.......", "###......",
                    ".###.....", "...####.."], 5, 2)


def key():
    return picture([".###......", "#...#.....", "#...######", "#...#.#.#.", ".###......"], 4, 3)


def anchor():
    return picture(["...###...", "...#.#...", "...###...", ".#######.", "....#....", "....#....", "#...#...#",
                    "##..#..##", ".#######.", "...###..."], 4, 2)


def umbrella():
    canopy = {c for c in ellipsoid(9.0, 5.5, 9.0, 9.0) if c[1] >= 9}
    canopy -= {c for c in ellipsoid(8.2, 4.5, 8.2, 8.0) if c[1] >= 9}
    handle = box(0, 1, 0, 15, 0, 1) | box(-3, 0, 0, 1, 0, 1) | box(-3, -2, 1, 3, 0, 1)
    tip = box(0, 1, 15, 17, 0, 1)
    return [("Canopy", canopy | tip), ("Handle", handle - canopy)]


def alien():
    return picture(["..#.....#..", "...#...#...", "..#######..", ".##o###o##.", "###########", "#.#######.#",
                    "#.#.....#.#", "...##.##..."], 5, 2)


def ghost():
    return picture(["...#####...", "..#######..", ".#########.", ".##oo#oo##.", ".##oo#oo##.", ".#########.",
                    ".####o####.", ".###ooo###.", ".#########.", ".##.###.##.", ".#...#...#."], 5, 2)


def fish():
    return picture(["......####.....", "....#######..##", "..#########.###", ".#o#####o###.##",
                    "########o#####.", "..######o##.###", "....#######..##", "......####....."], 5, 2)


def dinosaur():
    return picture(["..........####", ".........##.##", ".........#####", ".........###..", "#.......####..",
                    "##.....######.", "###..#######..", ".##########...", "..########....", "...##...##....",
                    "...#.....#...."], 5, 2)


def sword_in_stone():
    blade = box(-1, 2, 6, 24, -1, 1) | box(-4, 5, 24, 26, -1, 1) | box(0, 1, 26, 30, -1, 1) | box(-1, 2, 30, 32, -1, 1)
    rock = {c for c in ellipsoid(8.0, 7.0, 6.0, 0.0) if c[1] >= 0}
    return [("Stone", rock - blade), ("Sword", blade)]


def hammer():
    head = box(-8, 8, 14, 20, -2, 3)
    handle = box(-1, 2, 0, 14, -1, 2)
    base = centred_box(10, 1, 8)
    return [("Handle", handle | base), ("Head", head)]


def mug():
    cup = lathe([5.0] * 2 + [5.0] * 10, hollow=[0.0] * 2 + [3.8] * 10)
    handle = box(5, 8, 3, 4, -1, 1) | box(7, 8, 3, 10, -1, 1) | box(5, 8, 9, 10, -1, 1)
    return [("Cup", cup | handle)]


def teapot():
    body = {c for c in ellipsoid(7.0, 5.5, 7.0, 5.5) if c[1] >= 0}
    lid = lathe([4.0, 3.0, 1.2, 1.6], y0=10)
    spout = set()
    for i in range(7):
        spout |= box(6 + i, 8 + i, 3 + i, 5 + i, -1, 1)
    handle = box(-10, -6, 3, 4, -1, 1) | box(-10, -9, 3, 10, -1, 1) | box(-10, -6, 9, 10, -1, 1)
    return [("Pot", body | spout | handle), ("Lid", lid - body)]


def table():
    top = centred_box(20, 2, 12, 8)
    legs = set()
    for x in (-9, 8):
        for z in (-5, 4):
            legs |= box(x, x + 1, 0, 8, z, z + 1)
    bar = box(-9, 9, 3, 4, -1, 0)
    return [("Legs", legs | bar), ("Top", top)]


def chair():
    seat = centred_box(10, 2, 10, 7)
    legs = set()
    for x in (-5, 4):
        for z in (-5, 4):
            legs |= box(x, x + 1, 0, 7, z, z + 1)
    back = box(-5, 5, 9, 20, 4, 5) - box(-3, 3, 11, 17, 4, 5) | box(-3, 3, 13, 15, 4, 5)
    return [("Chair", legs | seat | back)]


def car():
    body = centred_box(22, 5, 10, 3)
    cabin = centred_box(12, 5, 9, 8, cx=-1) - box(-7, -6, 9, 12, -5, 5) - box(3, 5, 9, 12, -5, 5)
    wheels = set()
    for x in (-7, 7):
        for z in (-5, 5):
            wheels |= {(cx, cy, cz) for cx in range(x - 3, x + 3) for cy in range(0, 6) for cz in (z - 1, z)
                       if (cx + 0.5 - x) ** 2 + (cy + 0.5 - 3) ** 2 <= 9}
    lights = box(10, 11, 5, 7, -4, -2) | box(10, 11, 5, 7, 2, 4)
    return [("Wheels", wheels | centred_box(14, 3, 6, 0)), ("Body", (body | lights) - wheels), ("Cabin", cabin)]


def train():
    boiler = {(x, y, z) for x in range(-10, 6) for y in range(3, 12) for z in range(-4, 4)
              if (y + 0.5 - 7.5) ** 2 + (z + 0.5) ** 2 <= 16}
    cab = centred_box(8, 12, 9, 3, cx=9) - box(6, 12, 9, 12, -3, 3)
    chimney = lathe([1.8] * 4 + [2.6] * 2, y0=11, cx=-7)
    wheels = set()
    for x in (-8, -3, 2, 8):
        wheels |= {(cx, cy, cz) for cx in range(x - 3, x + 3) for cy in range(0, 6) for cz in (-5, 4)
                   if (cx + 0.5 - x) ** 2 + (cy + 0.5 - 3) ** 2 <= 8}
    frame = centred_box(24, 1, 8, 2)
    return [("Wheels", wheels | frame | centred_box(20, 2, 6)), ("Engine", boiler | chimney | cab)]


def sailing_boat():
    hull = set()
    for y in range(0, 5):
        half = 8 + y
        hull |= box(-half, half + 1, y, y + 1, -3 + (0 if y else 1), 3 - (0 if y else 1))
    mast = box(0, 1, 5, 26, 0, 1)
    sail = set()
    for y in range(7, 25):
        w = (25 - y) * 10 // 18
        sail |= box(-w - 1, 0, y, y + 1, 0, 1) | box(1, 1 + (25 - y) * 7 // 18 + 1, y, y + 1, 0, 1)
    flag = box(1, 4, 24, 26, 0, 1)
    return [("Hull", hull), ("Sail", sail | mast | flag)]


def aeroplane():
    body = {(x, y, z) for x in range(-13, 14) for y in range(0, 7) for z in range(-3, 3)
            if (y + 0.5 - 3.5) ** 2 + (z + 0.5) ** 2 <= 9.5 - (0 if x < 9 else (x - 8) * 1.2)}
    wings = box(-3, 3, 3, 4, -14, 14)
    tail = box(-13, -10, 5, 11, -1, 1) | box(-13, -10, 4, 5, -6, 6)
    stand = box(-1, 1, -4, 0, -1, 1)
    cells = shift(body | wings | tail | stand, dy=4)
    return [("Plane", cells | centred_box(10, 1, 6))]


def tent():
    canvas = set()
    for y in range(12):
        half = 12 - y
        canvas |= box(-half, half, y, y + 1, -8, 8)
    door = {c for c in canvas if abs(c[0] + 0.5) < 4 - c[1] * 0.35 and c[2] < -6 and c[1] < 8}
    pole = box(0, 1, 12, 15, -1, 0)
    return [("Canvas", canvas - door | pole)]


def igloo():
    dome = {c for c in ellipsoid(10.0, 10.0, 10.0, 0.0) if c[1] >= 0}
    dome -= {c for c in ellipsoid(8.5, 8.5, 8.5, 0.0)}
    tunnel = {(x, y, z) for x in range(-4, 4) for y in range(0, 6) for z in range(-14, -7)
              if (x + 0.5) ** 2 + y ** 2 <= 16} - {(x, y, z) for x in range(-2, 2) for y in range(0, 4)
                                                    for z in range(-14, -7)}
    blocks = {c for c in dome if (c[1] % 3 == 0)}
    return [("Dome", (dome | tunnel) - blocks), ("Bands", blocks)]


def windmill():
    tower = set()
    for y in range(18):
        tower |= cylinder(6.0 - y * 0.2, y, y + 1, hollow=4.5 - y * 0.2)
    cap = cone(4.5, 18, 5)
    hub = box(-1, 1, 16, 18, -6, -4)
    blades = set()
    for i in range(2, 12):
        blades |= box(-1 + i, 1 + i, 16 + i, 17 + i, -7, -6) | box(-1 - i, 1 - i, 16 - i, 17 - i, -7, -6)
        blades |= box(-1 - i, 1 - i, 16 + i, 17 + i, -7, -6) | box(-1 + i, 1 + i, 16 - i, 17 - i, -7, -6)
    blades = {c for c in blades if c[1] >= 3}
    return halves("Windmill", tower | blades | hub | cap)


def barn():
    walls = centred_box(20, 9, 14)
    roof = set()
    for i in range(7):
        roof |= box(-11 + i, 11 - i, 9 + i, 10 + i, -8, 8)
    door = box(-4, 4, 0, 7, -7, -6)
    cross = {(x, y, -8) for x in range(-4, 4) for y in range(0, 7) if abs((x + 4) * 7 / 8 - y) < 1 or
             abs((x + 4) * 7 / 8 - (6 - y)) < 1}
    hay = box(-2, 2, 11, 13, -8, -7)
    return [("Walls", (walls - door) | cross), ("Roof", roof - hay)]


def church():
    nave = centred_box(12, 10, 20, cz=4)
    roof = set()
    for i in range(6):
        roof |= box(-7 + i, 7 - i, 10 + i, 11 + i, -6, 14)
    tower = centred_box(8, 20, 8, cz=-6)
    spire = set()
    for i in range(10):
        spire |= centred_box(8 - (i * 8) // 10, 1, 8 - (i * 8) // 10, 20 + i, cz=-6)
    cross = box(0, 1, 30, 36, -6, -5) | box(-2, 3, 33, 34, -6, -5)
    door = box(-2, 2, 0, 5, -10, -9)
    windows = windows_cut(tower, xs=[-1], ys=[13], w=2, h=3)
    return halves("Church", nave | (windows - door) | spire | cross | roof)


def skyscraper():
    tower = centred_box(12, 40, 12) - centred_box(10, 40, 10, cz=0) | centred_box(10, 1, 10, 39)
    tower = windows_cut(tower, xs=range(-5, 6, 3), ys=range(2, 38, 3), w=2, h=2)
    antenna = box(0, 1, 40, 46, 0, 1)
    top = centred_box(8, 3, 8, 40)
    floors = {c for c in centred_box(12, 40, 12) if c[1] % 3 == 1} - centred_box(10, 40, 10)
    return [("Tower", (tower | floors) | centred_box(16, 1, 16)), ("Top", top | antenna)]


def clock_tower():
    tower = centred_box(10, 30, 10)
    face = {(x, y, -6) for x in range(-4, 4) for y in range(20, 28) if (x + 0.5) ** 2 + (y - 23.5) ** 2 <= 16}
    hands = box(0, 1, 23, 27, -7, -6) | box(0, 3, 23, 24, -7, -6)
    roof = set()
    for i in range(8):
        roof |= centred_box(12 - i * 3 // 2, 1, 12 - i * 3 // 2, 30 + i)
    return [("Tower", tower | centred_box(14, 2, 14)), ("Clock", face | hands | roof)]


def obelisk():
    cells = set()
    for y in range(30):
        w = 8 - y // 6
        cells |= centred_box(w, 1, w, y + 2)
    for i in range(4):
        cells |= centred_box(4 - i, 1, 4 - i, 32 + i)
    base = step_pyramid(14, 1, shrink=2)
    return [("Base", base), ("Obelisk", cells)]


def stonehenge():
    stones = set()
    lintels = set()
    for i in range(8):
        a = i * math.pi / 4
        x, z = int(round(10 * math.cos(a))), int(round(10 * math.sin(a)))
        stones |= box(x - 1, x + 2, 0, 9, z - 1, z + 1)
    for i in range(8):
        a, b = i * math.pi / 4, (i + 1) * math.pi / 4
        for t in range(11):
            f = t / 10
            x = int(round(10 * ((1 - f) * math.cos(a) + f * math.cos(b))))
            z = int(round(10 * ((1 - f) * math.sin(a) + f * math.sin(b))))
            lintels |= box(x - 1, x + 2, 9, 11, z - 1, z + 1)
    middle = box(-3, -1, 0, 11, -1, 1) | box(1, 3, 0, 11, -1, 1) | box(-3, 3, 11, 13, -1, 1)
    return [("Stones", stones | middle | cylinder(12.0, 0, 1)), ("Lintels", lintels - stones)]


def iron_tower():
    cells = set()
    for y in range(44):
        half = max(1, int(14 * (1 - y / 44.0) ** 1.8) + 1)
        ring = centred_box(2 * half, 1, 2 * half, y) - centred_box(2 * half - 2, 1, 2 * half - 2, y)
        if y < 14:
            # The arch between the four legs.
            ring -= {c for c in ring if abs(c[0] + 0.5) < half - 4 or abs(c[2] + 0.5) < half - 4}
        cells |= ring
    decks = centred_box(18, 1, 18, 14) - centred_box(14, 1, 14, 14) | centred_box(8, 1, 8, 28)
    top = box(0, 1, 44, 48, 0, 1)
    return [("Legs", {c for c in cells if c[1] < 14} | decks), ("Spire", {c for c in cells if c[1] >= 14} | top)]


def leaning_tower():
    cells = set()
    for y in range(32):
        lean = y * 0.18
        storey = cylinder(5.0, y, y + 1, cx=lean, hollow=3.6)
        if y % 5 == 4:
            storey |= cylinder(5.8, y, y + 1, cx=lean, hollow=3.6)
        cells |= storey
    top = cylinder(3.6, 32, 36, cx=32 * 0.18, hollow=2.4)
    return [("Tower", cells | cylinder(6.5, 0, 1)), ("Belfry", top)]


def lathe_parts(name, radii, top_name=None, split=None, base=None):
    cells = lathe(radii)
    if base:
        cells |= cylinder(base, 0, 1)
    if split:
        return [(name, {c for c in cells if c[1] < split}), (top_name, {c for c in cells if c[1] >= split})]
    return [(name, cells)]


def pawn():
    return lathe_parts("Pawn", [6, 6, 5, 4, 3.5, 3, 2.6, 2.4, 2.2, 2.2, 2.2, 2.4, 3.4, 3.4, 2.4, 3, 3.6, 3.9,
                                4, 3.9, 3.6, 3, 2], "Head", 14)


def rook():
    body = lathe([6, 6, 5, 4.5, 4, 3.8, 3.6, 3.5, 3.5, 3.5, 3.5, 3.6, 3.8, 4.2, 4.8, 5, 5, 5, 5])
    teeth = {c for c in cylinder(5.0, 19, 22, hollow=3.2) if ((c[0] + 20) // 3 + (c[2] + 20) // 3) % 2 == 0}
    return [("Rook", body), ("Battlements", teeth)]


def king():
    body = lathe([6.5, 6.5, 5.5, 4.8, 4.2, 3.8, 3.4, 3.2, 3, 2.9, 2.9, 2.9, 3, 3.2, 4.6, 4.6, 3.2, 3.6, 4, 4.2, 4.3,
                  4.2, 3.8, 3])
    cross = box(-1, 2, 24, 31, -1, 1) | box(-3, 4, 27, 29, -1, 1)
    return [("King", body), ("Cross", cross)]


def bowling_pin():
    return lathe_parts("Pin", [2.5, 3.2, 3.8, 4.2, 4.5, 4.6, 4.6, 4.4, 4.0, 3.4, 2.8, 2.2, 1.9, 1.8, 1.9, 2.2, 2.6,
                               2.8, 2.9, 2.8, 2.5, 1.8], "Neck", 11, base=5.0)


def vase():
    radii = [3, 3.5, 4.5, 5.5, 6.2, 6.6, 6.8, 6.8, 6.6, 6.2, 5.6, 4.8, 4, 3.2, 2.8, 2.6, 2.6, 2.8, 3.4, 4]
    body = lathe(radii, hollow=[0, 0] + [r - 1.2 for r in radii[2:]])
    handles = set()
    for y in range(10, 18):
        handles |= box(6, 8, y, y + 1, -1, 1) | box(-8, -6, y, y + 1, -1, 1)
    handles = {c for c in handles if c[1] in (10, 17) or abs(c[0]) >= 7}
    return [("Vase", body), ("Handles", handles - body | box(-8, 8, 17, 18, -1, 1) - body)]


def bell():
    radii = [7.5, 7.2, 6.6, 6.0, 5.5, 5.1, 4.8, 4.6, 4.4, 4.2, 4.0, 3.8, 3.5, 3.0, 2.0]
    shell = lathe(radii, hollow=[r - 1.3 for r in radii[:-2]] + [0, 0])
    clapper = {c for c in ellipsoid(1.6, 1.6, 1.6, 2.5)} | box(0, 1, 3, 13, 0, 1)
    hanger = box(-1, 2, 15, 18, -1, 1) - box(0, 1, 16, 17, -1, 1)
    return [("Bell", shell | hanger), ("Clapper", clapper - shell)]


def trophy():
    cup = lathe([5, 5, 3.5, 2, 1.5, 1.5, 1.5, 2, 3, 4.5, 5.5, 6.2, 6.6, 7, 7, 7, 7],
                hollow=[0] * 11 + [5, 5.4, 5.8, 5.8, 5.8, 5.8])
    handles = set()
    for y in range(10, 16):
        handles |= box(7, 10, y, y + 1, -1, 1) | box(-10, -7, y, y + 1, -1, 1)
    handles = {c for c in handles if c[1] in (10, 15) or abs(c[0] + 0.5) >= 8.5}
    return [("Foot", {c for c in cup if c[1] < 9}), ("Cup", {c for c in cup if c[1] >= 9} | handles)]


def hourglass():
    glass = lathe([5, 5, 4.6, 4.2, 3.6, 3, 2.2, 1.4, 1.0, 1.4, 2.2, 3, 3.6, 4.2, 4.6, 5], y0=2)
    frame = centred_box(14, 2, 14) | centred_box(14, 2, 14, 18)
    posts = set()
    for x in (-6, 5):
        for z in (-6, 5):
            posts |= box(x, x + 1, 2, 18, z, z + 1)
    return [("Frame", frame | posts), ("Glass", glass)]


def candle():
    stick = lathe([6, 6, 2, 1.8, 1.8])
    wax = cylinder(3.0, 5, 22)
    drips = {c for c in cylinder(3.6, 14, 22) if (c[0] * 7 + c[2] * 3) % 5 == 0 and c[1] > 22 - (c[0] % 4) * 2}
    flame = {c for c in ellipsoid(1.4, 2.6, 1.4, 25.0)} | box(0, 1, 22, 23, 0, 1)
    return [("Holder", stick), ("Wax", wax | drips | flame)]


def anvil():
    base = step_pyramid(12, 2, shrink=2, depth=8)
    waist = centred_box(6, 4, 5, 6)
    top = centred_box(20, 4, 7, 10, cx=-1)
    horn = set()
    for i in range(7):
        horn |= box(9 + i, 10 + i, 11, 14 - i // 3, -2 + i // 4, 2 - i // 4)
    return [("Base", base | waist), ("Face", top | horn)]


def apple():
    body = {c for c in ellipsoid(8.0, 7.5, 8.0, 7.5) if c[1] >= 0}
    body -= {c for c in ellipsoid(2.5, 2.0, 2.5, 15.5)}
    stem = box(0, 1, 13, 18, 0, 1) | box(1, 2, 17, 18, 0, 1)
    leaf = {c for c in ellipsoid(3.0, 1.2, 1.0, 17.0, cx=4.0, cz=0.5)}
    return [("Apple", body), ("Stem", stem | leaf)]


def cactus():
    trunk = cylinder(3.0, 0, 24) | {c for c in ellipsoid(3.0, 2.0, 3.0, 24.0)}
    arms = set()
    for sign, y0, h in ((-1, 8, 12), (1, 12, 9)):
        arms |= box(min(sign * 3, sign * 7), max(sign * 3, sign * 7) + 1, y0, y0 + 3, -1, 2)
        x = sign * 7 - (1 if sign < 0 else 0)
        arms |= box(x - 1, x + 2, y0, y0 + h, -1, 2)
    pot = lathe([4, 4.5, 5, 5.5, 6], hollow=[0, 3, 3.5, 4, 4.5])
    return [("Pot", pot), ("Cactus", shift(trunk | arms, dy=1) - pot)]


def palm_tree():
    trunk = set()
    for y in range(22):
        trunk |= cylinder(1.8 - y * 0.03, y, y + 1, cx=(y / 22.0) ** 2 * 6)
    fronds = set()
    for angle in range(0, 360, 60):
        a = math.radians(angle)
        for r in range(1, 11):
            x = 6 + r * math.cos(a)
            z = r * math.sin(a)
            y = 22 + 2 - (r - 4) ** 2 * 0.18
            fronds |= box(int(x) - 1, int(x) + 1, int(y), int(y) + 1, int(z) - 1, int(z) + 1)
    nuts = {c for c in ellipsoid(1.2, 1.2, 1.2, 21.0, cx=5.0, cz=-1.5)} | {c for c in ellipsoid(1.2, 1.2, 1.2, 21.0, cx=7.0, cz=1.0)}
    sand = {c for c in ellipsoid(9.0, 1.5, 9.0, 0.0) if c[1] >= 0}
    return [("Trunk", trunk | sand), ("Fronds", (fronds | nuts) - trunk)]


def flower():
    stem = box(0, 1, 0, 16, 0, 2) | box(1, 5, 6, 7, 0, 2) | box(4, 6, 7, 9, 0, 2) | box(-4, 0, 9, 10, 0, 2)
    petals = set()
    for i in range(8):
        a = i * math.pi / 4
        petals |= {(x, y, z) for x, y, z in ellipsoid(2.6, 2.6, 1.2, 21.0 + 4.4 * math.sin(a),
                                                            cx=0.5 + 4.4 * math.cos(a), cz=0.5)}
    centre = {c for c in ellipsoid(2.6, 2.6, 1.6, 21.0, cx=0.5, cz=0.0)}
    pot = lathe([4, 4.5, 5, 5.5, 6], hollow=[0, 3, 3.5, 4, 4.5])
    return [("Pot", pot | shift(stem, dy=1)), ("Flower", (petals | centre) - stem)]


def mushroom_pair():
    big = cylinder(2.0, 0, 9) | {c for c in ellipsoid(6.5, 4.0, 6.5, 8.5) if c[1] >= 8}
    small = cylinder(1.2, 0, 5, cx=7.5, cz=-3) | {c for c in ellipsoid(3.5, 2.4, 3.5, 5.0, cx=7.5, cz=-3) if c[1] >= 5}
    ground = {c for c in ellipsoid(12.0, 1.0, 8.0, 0.0, cx=2.0) if c[1] >= 0}
    return [("Ground", ground), ("Mushrooms", (big | small) - ground)]


def ice_cream():
    cone_cells = set()
    for y in range(14):
        cone_cells |= cylinder(0.6 + y * 0.35, y, y + 1)
    scoops = {c for c in ellipsoid(5.6, 4.6, 5.6, 16.0)} | {c for c in ellipsoid(4.6, 4.0, 4.6, 21.5)}
    cherry = {c for c in ellipsoid(1.4, 1.4, 1.4, 26.3)}
    stand = lathe([4, 1.5])
    return halves("IceCream", shift(cone_cells, dy=2) | stand | scoops | cherry)


def cupcake():
    cup = set()
    for y in range(8):
        cup |= {c for c in cylinder(5.0 + y * 0.25, y, y + 1) if (c[0] + c[2]) % 2 == 0 or y == 0 or
                math.hypot(c[0] + 0.5, c[2] + 0.5) < 4.5 + y * 0.25}
    icing = lathe([7.2, 7.0, 6.6, 6.0, 5.2, 4.2, 3.0, 1.6], y0=8)
    cherry = {c for c in ellipsoid(1.5, 1.5, 1.5, 17.2)} | box(0, 1, 18, 20, 0, 1)
    return [("Cup", cup), ("Icing", icing | cherry)]


def cake():
    tiers = lathe([9] * 5) | lathe([6.5] * 5, y0=5) | lathe([4] * 4, y0=10)
    cream = {c for c in cylinder(9.4, 4, 5) | cylinder(6.9, 9, 10)}
    candles = set()
    for x, z in ((-2, -1), (1, -2), (0, 1), (2, 1)):
        candles |= box(x, x + 1, 14, 17, z, z + 1) | box(x, x + 1, 17, 18, z, z + 1)
    plate = cylinder(10.5, 0, 1)
    return [("Tiers", shift(tiers, dy=1) | plate), ("Cream", shift(cream, dy=1) | candles)]


def burger():
    bottom = lathe([7, 7.5, 7.5])
    patty = lathe([8.2, 8.2, 8.2], y0=3)
    cheese = {c for c in centred_box(16, 1, 16, 6) if abs(c[0]) + abs(c[2]) < 13}
    lettuce = {c for c in cylinder(8.6, 7, 8) if (c[0] + c[2]) % 3 != 0}
    bun = {c for c in ellipsoid(7.8, 5.0, 7.8, 8.0) if c[1] >= 8}
    seeds = {(x, y + 1, z) for x, y, z in bun if (x * 5 + z * 3) % 11 == 0 and (x, y + 1, z) not in bun}
    filling = {c: "#5a3a22" for c in patty}
    filling.update({c: "#f2c12e" for c in cheese})
    filling.update({c: "#4caf50" for c in lettuce})
    return [("Buns", bottom | bun | seeds, {c: "#ffffff" for c in seeds}), ("Filling", patty | cheese | lettuce, filling)]


def duck():
    body = {c for c in ellipsoid(7.0, 4.5, 5.0, 4.5) if c[1] >= 0}
    tail = {c for c in ellipsoid(2.5, 2.0, 2.0, 7.5, cx=7.0)}
    head = {c for c in ellipsoid(3.2, 3.2, 3.0, 11.0, cx=-4.0)}
    beak = box(-10, -6, 9, 11, -1, 2)
    wing = {c for c in ellipsoid(4.0, 2.2, 1.0, 5.5, cx=1.0, cz=-5.0)} | {c for c in ellipsoid(4.0, 2.2, 1.0, 5.5, cx=1.0, cz=5.0)}
    return [("Duck", body | tail | wing | head | beak)]


def pig():
    body = {c for c in ellipsoid(7.5, 5.0, 5.0, 8.0)}
    legs = set()
    for x in (-5, 3):
        for z in (-3, 2):
            legs |= box(x, x + 2, 0, 5, z, z + 2)
    head = {c for c in ellipsoid(3.6, 3.6, 3.6, 10.0, cx=-8.0)}
    snout = lathe([1.8, 1.8], y0=0)
    snout = {(-13 + c[1], c[0] + 9, c[2]) for c in snout}
    ears = box(-10, -8, 13, 15, -3, -1) | box(-10, -8, 13, 15, 1, 3)
    tail = box(7, 9, 9, 10, 0, 1) | box(8, 9, 10, 12, 0, 1)
    return [("Legs", legs | centred_box(16, 1, 8)), ("Body", (body | head | snout | ears | tail) - legs)]


def penguin():
    body = {c for c in ellipsoid(5.0, 8.0, 4.5, 8.0) if c[1] >= 0}
    head = {c for c in ellipsoid(3.6, 3.4, 3.4, 17.0)}
    beak = box(-1, 1, 16, 17, -6, -3)
    flippers = {c for c in ellipsoid(1.0, 4.5, 2.0, 9.0, cx=-5.5)} | {c for c in ellipsoid(1.0, 4.5, 2.0, 9.0, cx=5.5)}
    feet = box(-4, -1, 0, 1, -6, -2) | box(1, 4, 0, 1, -6, -2)
    belly = {c for c in body if c[2] < -2 and abs(c[0]) < 4 and 2 < c[1] < 14}
    return [("Penguin", body | flippers | feet | head | beak)]


def rabbit():
    body = {c for c in ellipsoid(5.0, 5.5, 4.5, 5.5) if c[1] >= 0}
    head = {c for c in ellipsoid(3.5, 3.2, 3.2, 13.0, cz=-1.0)}
    ears = {c for c in ellipsoid(1.2, 5.0, 0.9, 20.0, cx=-1.6, cz=-1.0)} | {c for c in ellipsoid(1.2, 5.0, 0.9, 20.0, cx=1.6, cz=-1.0)}
    tail = {c for c in ellipsoid(1.6, 1.6, 1.6, 4.0, cz=5.0)}
    feet = box(-4, -1, 0, 2, -6, -2) | box(1, 4, 0, 2, -6, -2)
    return [("Body", body | tail | feet), ("Head", (head | ears) - body)]


def teddy_bear():
    body = {c for c in ellipsoid(5.0, 6.0, 4.5, 6.5) if c[1] >= 0}
    head = {c for c in ellipsoid(4.2, 4.0, 4.0, 15.5)}
    ears = {c for c in ellipsoid(1.6, 1.6, 1.0, 19.5, cx=-3.5)} | {c for c in ellipsoid(1.6, 1.6, 1.0, 19.5, cx=3.5)}
    muzzle = {c for c in ellipsoid(1.8, 1.4, 1.4, 14.5, cz=-3.8)}
    arms = {c for c in ellipsoid(1.8, 4.0, 1.8, 9.0, cx=-5.5, cz=-1.0)} | {c for c in ellipsoid(1.8, 4.0, 1.8, 9.0, cx=5.5, cz=-1.0)}
    legs = {c for c in ellipsoid(2.2, 2.2, 3.2, 2.0, cx=-3.0, cz=-2.5)} | {c for c in ellipsoid(2.2, 2.2, 3.2, 2.0, cx=3.0, cz=-2.5)}
    return [("Body", body | arms | legs), ("Head", (head | ears | muzzle) - body)]


def frog():
    body = {c for c in ellipsoid(6.5, 4.0, 5.5, 4.0) if c[1] >= 0}
    eyes = {c for c in ellipsoid(1.8, 1.8, 1.8, 7.5, cx=-3.0, cz=-3.0)} | {c for c in ellipsoid(1.8, 1.8, 1.8, 7.5, cx=3.0, cz=-3.0)}
    legs = {c for c in ellipsoid(2.0, 2.0, 4.0, 1.5, cx=-6.5, cz=1.0)} | {c for c in ellipsoid(2.0, 2.0, 4.0, 1.5, cx=6.5, cz=1.0)}
    feet = box(-5, -2, 0, 1, -8, -5) | box(2, 5, 0, 1, -8, -5)
    mouth = {c for c in body if c[1] == 3 and c[2] < -4}
    pad = {c for c in cylinder(10.0, 0, 1)}
    return [("Pad", pad), ("Frog", shift((body - mouth) | eyes | legs | feet, dy=1))]


def octopus():
    head = {c for c in ellipsoid(6.0, 7.0, 6.0, 13.0) if c[1] >= 8}
    legs = set()
    for i in range(8):
        a = i * math.pi / 4
        for t in range(12):
            r = 3.5 + t * 0.7
            x, z = r * math.cos(a + t * 0.08), r * math.sin(a + t * 0.08)
            y = 8 - t * 0.6 + (1.0 if t > 9 else 0)
            legs |= box(int(math.floor(x)), int(math.floor(x)) + 2, int(y), int(y) + 1, int(math.floor(z)),
                        int(math.floor(z)) + 2)
    legs |= cylinder(4.5, 6, 9)
    return [("Tentacles", legs), ("Head", head - legs)]


def whale():
    body = {c for c in ellipsoid(12.0, 5.5, 6.0, 6.0, cx=-1.0) if c[1] >= 1}
    tail = set()
    for i in range(7):
        tail |= box(10 + i, 11 + i, 5 + i // 2, 7 + i, -1, 1)
    fluke = box(15, 18, 10, 12, -5, 5)
    spout = box(-4, -3, 11, 15, 0, 1) | box(-6, -1, 15, 16, 0, 1) | box(-7, -6, 14, 15, 0, 1) | box(-1, 0, 14, 15, 0, 1)
    water = {c for c in cylinder(13.0, 0, 2) if c[1] == 0 or (c[0] + c[2]) % 4 == 0}
    return [("Sea", water), ("Whale", (body | tail | fluke | spout) - water)]


def snail():
    shell = set()
    for t in range(0, 300):
        a = t * 0.06
        r = 7.0 * math.exp(-a * 0.18)
        x = r * math.cos(a)
        y = 9.0 + r * math.sin(a)
        size = 0.8 + r * 0.38
        shell |= {(cx, cy, cz) for cx in range(int(x - size), int(x + size) + 1) for cy in range(int(y - size), int(y + size) + 1)
                  for cz in range(-3, 3) if (cx - x) ** 2 + (cy - y) ** 2 <= size * size}
    body = box(-12, 9, 0, 3, -3, 3) | box(-13, -9, 3, 8, -2, 2)
    horns = box(-13, -12, 8, 12, -2, -1) | box(-11, -10, 8, 11, 1, 2)
    return [("Body", body | horns), ("Shell", shell - body)]


def owl():
    return picture([".#.......#.", ".##.....##.", ".#########.", "##www#www##", "#wwoowooww#", "#wwoowooww#",
                    "##www#www##", ".####o####.", ".####o####.", ".##w###w##.", ".#w#####w#.", "..#######..",
                    "...o...o..."], 5, 2)


def dog():
    return picture(["##.........", "####.......", "#####......", ".###.....#.", "..########.", "..########.",
                    "..#######..", "..#.#..#.#.", "..#.#..#.#."], 5, 2)


def cat_face():
    return picture(["#.......#", "##.....##", "#########", "#oo###oo#", "#########", "####o####", "oo#ooo#oo",
                    ".#######.", "..#####.."], 5, 2)


def smiley():
    face = {c for c in ellipsoid(9.0, 9.0, 3.0, 10.0)}
    eyes = {c for c in face if c[2] < -1 and ((c[0] + 3.5) ** 2 + (c[1] - 12.5) ** 2 <= 3 or (c[0] - 3.5) ** 2 + (c[1] - 12.5) ** 2 <= 3)}
    mouth = {c for c in face if c[2] < -1 and 4 <= c[1] <= 7 and 25 <= (c[0] + 0.5) ** 2 + (c[1] - 11) ** 2 <= 42}
    stand = centred_box(8, 1, 6)
    return [("Face", face | stand, {c: "#2a2a2e" for c in eyes | mouth})]


def dice():
    cube = centred_box(14, 14, 14)
    pips = set()
    # Five on the front, three on top, two on the right.
    for x, y in ((-4, 3), (4, 3), (0, 7), (-4, 11), (4, 11)):
        pips |= box(x - 1, x + 1, y - 1, y + 1, -7, -6)
    for x, z in ((-4, -4), (0, 0), (4, 4)):
        pips |= box(x - 1, x + 1, 13, 14, z - 1, z + 1)
    for y, z in ((4, -3), (10, 3)):
        pips |= box(6, 7, y - 1, y + 1, z - 1, z + 1)
    return [("Dice", cube, {c: "#2a2a2e" for c in pips})]


def treasure_chest():
    box_cells = centred_box(18, 8, 10)
    lid = {(x, y, z) for x in range(-9, 9) for y in range(8, 13) for z in range(-5, 5) if (y - 7.5) ** 2 + (z + 0.5) ** 2 <= 27}
    bands = {c for c in box_cells | lid if c[0] in (-7, -6, 5, 6)}
    lock = box(-1, 1, 6, 10, -6, -5)
    return [("Chest", (box_cells | lid) - bands | lock), ("Bands", bands)]


def gift():
    present = centred_box(16, 12, 16)
    ribbon = {c for c in present if abs(c[0] + 0.5) < 1.6 or abs(c[2] + 0.5) < 1.6}
    bow = {c for c in ellipsoid(3.0, 2.0, 1.4, 13.5, cx=-2.5)} | {c for c in ellipsoid(3.0, 2.0, 1.4, 13.5, cx=2.5)}
    return [("Box", present - ribbon), ("Ribbon", ribbon | bow, {c: "#c0392b" for c in ribbon | bow})]


def crown():
    band = cylinder(8.0, 0, 5, hollow=6.5)
    points = set()
    for i in range(8):
        a = i * math.pi / 4
        x, z = 7.2 * math.cos(a), 7.2 * math.sin(a)
        for y in range(5, 11):
            w = 2.0 * (1 - (y - 5) / 6.5)
            points |= {c for c in cylinder(max(w, 0.6), y, y + 1, cx=x, cz=z) if math.hypot(c[0] + 0.5, c[2] + 0.5) >= 6.0}
        points |= {c for c in ellipsoid(1.0, 1.0, 1.0, 11.0, cx=x, cz=z)}
    gems = {c for c in band if c[1] == 2 and (c[0] + c[2]) % 3 == 0}
    cushion = {c for c in ellipsoid(6.5, 2.5, 6.5, 1.0) if c[1] >= 0}
    return [("Band", (band - gems) | cushion), ("Points", points | gems)]


def volcano():
    mountain = set()
    for y in range(16):
        r = 14 - y * 0.65
        mountain |= cylinder(r, y, y + 1, hollow=(3.0 if y > 11 else 0.0))
    lava = {c for c in mountain if (c[0] * 3 + c[2] * 5 + c[1]) % 9 == 0 and c[1] > 4 and c[2] < 0}
    smoke = {c for c in ellipsoid(3.0, 2.5, 3.0, 19.0)} | {c for c in ellipsoid(2.2, 2.0, 2.2, 23.0, cx=1.5)}
    return [("Mountain", mountain - lava), ("Lava", lava | smoke)]


def sandcastle():
    base = step_pyramid(22, 2, shrink=2, depth=18)
    base = {c for c in base if c[1] < 4}
    towers = set()
    for x, z in ((-7, -5), (7, -5), (-7, 5), (7, 5)):
        towers |= cylinder(2.6, 4, 11, cx=x, cz=z) | cone(3.0, 11, 3, cx=x, cz=z)
    keep = centred_box(8, 12, 8, 4) | battlements(8, 8, 16, tooth=2, height=1, wall=1)
    flag = box(0, 1, 17, 22, 0, 1) | box(1, 4, 20, 22, 0, 1)
    return [("Base", base), ("Towers", (towers | keep | flag) - base)]


def well():
    wall = cylinder(6.0, 0, 6, hollow=4.5)
    posts = box(-6, -4, 6, 16, -1, 1) | box(4, 6, 6, 16, -1, 1)
    roof = set()
    for i in range(5):
        roof |= box(-8 + i, 8 - i, 16 + i, 17 + i, -4, 4)
    crank = box(-4, 4, 12, 13, 0, 1)
    bucket = cylinder(1.4, 9, 11)
    return [("Wall", wall | posts | crank | bucket), ("Roof", roof)]


def fountain():
    pool = cylinder(11.0, 0, 3, hollow=9.5) | cylinder(11.0, 0, 1)
    column = cylinder(1.6, 1, 12)
    bowls = lathe([2, 4, 6, 7], y0=7, hollow=[0, 0, 5, 6]) | lathe([1.5, 3, 4], y0=12, hollow=[0, 0, 3])
    jet = {c for c in ellipsoid(1.4, 2.4, 1.4, 16.5)}
    return [("Pool", pool | column), ("Bowls", bowls | jet)]


SETS.update({
    "Heart": (heart, 0.2),
    "Star": (star, 0.2),
    "Mug": (mug, 0.22),
    "Umbrella": (umbrella, 0.2),
    "Key": (key, 0.2),
    "Tent": (tent, 0.2),
    "Duck": (duck, 0.22),
    "Apple": (apple, 0.22),
    "Table": (table, 0.22),
    "Alien": (alien, 0.2),
    "Anchor": (anchor, 0.2),
    "Chair": (chair, 0.2),
    "Cactus": (cactus, 0.2),
    "Pawn": (pawn, 0.22),
    "Igloo": (igloo, 0.2),
    "Fish": (fish, 0.2),
    "Mushrooms": (mushroom_pair, 0.2),
    "Car": (car, 0.2),
    "Ghost": (ghost, 0.2),
    "Teapot": (teapot, 0.2),
    "IceCream": (ice_cream, 0.2),
    "Windmill": (windmill, 0.2),
    "Penguin": (penguin, 0.2),
    "Bell": (bell, 0.22),
    "Barn": (barn, 0.2),
    "Moon": (crescent_moon, 0.2),
    "Rook": (rook, 0.22),
    "Cupcake": (cupcake, 0.2),
    "Rabbit": (rabbit, 0.2),
    "SwordInStone": (sword_in_stone, 0.18),
    "Train": (train, 0.2),
    "Owl": (owl, 0.2),
    "Vase": (vase, 0.2),
    "Church": (church, 0.18),
    "Dice": (dice, 0.2),
    "Pig": (pig, 0.2),
    "SailingBoat": (sailing_boat, 0.18),
    "Hourglass": (hourglass, 0.2),
    "Cake": (cake, 0.2),
    "Dinosaur": (dinosaur, 0.2),
    "Trophy": (trophy, 0.2),
    "Hammer": (hammer, 0.2),
    "Frog": (frog, 0.2),
    "Crown": (crown, 0.2),
    "Aeroplane": (aeroplane, 0.17),
    "Candle": (candle, 0.2),
    "Obelisk": (obelisk, 0.18),
    "Snail": (snail, 0.18),
    "TeddyBear": (teddy_bear, 0.2),
    "Burger": (burger, 0.2),
    "Gift": (gift, 0.2),
    "BowlingPin": (bowling_pin, 0.2),
    "Well": (well, 0.2),
    "Octopus": (octopus, 0.18),
    "Stonehenge": (stonehenge, 0.18),
    "Dog": (dog, 0.2),
    "TreasureChest": (treasure_chest, 0.2),
    "Anvil": (anvil, 0.2),
    "Volcano": (volcano, 0.18),
    "Skyscraper": (skyscraper, 0.15),
    "Whale": (whale, 0.17),
    "Fountain": (fountain, 0.18),
    "King": (king, 0.2),
    "Sandcastle": (sandcastle, 0.18),
    "Smiley": (smiley, 0.2),
    "PalmTree": (palm_tree, 0.18),
    "ClockTower": (clock_tower, 0.16),
    "CatFace": (cat_face, 0.2),
    "Flower": (flower, 0.2),
    "LeaningTower": (leaning_tower, 0.16),
    "IronTower": (iron_tower, 0.14),
    "WordWin": (lambda: word_block("WIN", 2), 0.14),
    "WordGold": (lambda: word_block("GOLD", 2), 0.14),
    "Number100": (lambda: word_block("100", 2), 0.14),
})
