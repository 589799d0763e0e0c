"""The designed block sets of the level table, as lists of named parts (blocks) of voxel cells.

Every part's bounding box stands over the set's centre column, so that a ball dropped on the
middle of the set passes into every block: a block no ball reaches would keep the collapse low.
"""

from blockshapes import (arch, battlements, box, centred_box, cone, cylinder, ellipsoid, glyph,
                         mirror_x, ring_wall, shift, stairs, step_pyramid, windows_cut, word)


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
