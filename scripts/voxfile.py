"""Writes MagicaVoxel .vox files (version 150): a MAIN chunk with one SIZE and XYZI pair per model,
a scene that places each model by a named transform (nTRN, nGRP, nSHP) and an RGBA palette.

Models are given in the game's axes (y up, the camera looking from -z); the file's are z up, so a
game cell (x, y, z) is the file's (x, z, y).
"""

import struct


def _chunk(name, content=b"", children=b""):
    return name.encode() + struct.pack("<ii", len(content), len(children)) + content + children


def _string(text):
    data = text.encode()
    return struct.pack("<i", len(data)) + data


def _dict(entries):
    return struct.pack("<i", len(entries)) + b"".join(_string(k) + _string(v) for k, v in entries.items())


def vox_bytes(models, palette=None):
    """models: a list of (name, {game cell: palette index 1-255}); palette: 255 (r, g, b) colours for
    the indices 1 to 255 (a grey ramp by default)."""
    body = b""
    placed = []
    for name, cells in models:
        files = {(x, z, y): colour for (x, y, z), colour in cells.items()}
        low = [min(c[i] for c in files) for i in range(3)]
        size = [max(c[i] for c in files) - low[i] + 1 for i in range(3)]
        body += _chunk("SIZE", struct.pack("<iii", *size))
        voxels = b"".join(struct.pack("<BBBB", x - low[0], y - low[1], z - low[2], colour)
                          for (x, y, z), colour in sorted(files.items()))
        body += _chunk("XYZI", struct.pack("<i", len(files)) + voxels)
        # The editor puts a model's voxel v at translation + v - size / 2 (rounded down).
        placed.append((name, [low[i] + size[i] // 2 for i in range(3)]))
    # Scene: root transform 0 over group 1, whose children are a transform and a shape per model.
    children = [2 + 2 * i for i in range(len(placed))]
    body += _chunk("nTRN", struct.pack("<i", 0) + _dict({}) + struct.pack("<iiii", 1, -1, -1, 1) + _dict({}))
    body += _chunk("nGRP", struct.pack("<i", 1) + _dict({}) + struct.pack("<i", len(children)) +
                   b"".join(struct.pack("<i", c) for c in children))
    for i, (name, translation) in enumerate(placed):
        frame = _dict({"_t": "%d %d %d" % tuple(translation)})
        body += _chunk("nTRN", struct.pack("<i", 2 + 2 * i) + _dict({"_name": name}) +
                       struct.pack("<iiii", 3 + 2 * i, -1, 0, 1) + frame)
        body += _chunk("nSHP", struct.pack("<i", 3 + 2 * i) + _dict({}) + struct.pack("<ii", 1, i) + _dict({}))
    if palette is None:
        palette = [(255 - i, 255 - i, 255 - i) for i in range(255)]
    body += _chunk("RGBA", b"".join(struct.pack("<BBBB", r, g, b, 255) for r, g, b in palette) + b"\0\0\0\0")
    return b"VOX " + struct.pack("<i", 150) + _chunk("MAIN", b"", body)


def write_vox(path, models, palette=None):
    with open(path, "wb") as f:
        f.write(vox_bytes(models, palette))
