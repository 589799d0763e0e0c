#!/usr/bin/env python3
"""Writes every designed shape of scripts/blocksets.py as a .vox file, one model per part, imports
it with `rubbledrop --import-vox` and checks that the block set read back has the blocks, pieces
and positions that scripts/make_levels.py gives the shape, and each piece the shade of the
palette colour it was painted with.

    python3 scripts/vox_roundtrip.py build/rubbledrop [NAME...]
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blocksets import SETS  # noqa: E402
from make_levels import set_json, set_parts, stand, two_blocks  # noqa: E402
from voxfile import write_vox  # noqa: E402


def painted(cells, part):
    """A palette index per cell: stripes, so every part has a few shades."""
    return {c: 1 + (part * 3 + c[1] // 2) % 12 for c in cells}


def main():
    binary = sys.argv[1]
    names = sys.argv[2:] or list(SETS)
    palette = [((i * 37) % 256, (i * 91) % 256, (i * 53) % 256) for i in range(1, 256)]
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            parts = stand(two_blocks(set_parts(name)))
            vox = os.path.join(work, name + ".vox")
            models = [(part_name, painted(cells, i)) for i, (part_name, cells) in enumerate(parts)]
            write_vox(vox, models, palette)
            out = os.path.join(work, name[0].lower() + name[1:] + ".json")
            piece_size = SETS[name][1]
            run = subprocess.run([binary, "--import-vox", vox, "--out", out, "--piece-size", str(piece_size)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                faults.append("%s: import failed: %s" % (name, run.stderr.strip()))
                continue
            with open(out) as f:
                got = json.load(f)
            want = set_json(name, piece_size, None)
            if got["name"] != name:
                faults.append("%s: set named %s" % (name, got["name"]))
            if [b["name"] for b in got["blocks"]] != [b["name"] for b in want["blocks"]]:
                faults.append("%s: blocks %s, not %s" % (name, [b["name"] for b in got["blocks"]],
                                                         [b["name"] for b in want["blocks"]]))
                continue
            for i, (g, w) in enumerate(zip(got["blocks"], want["blocks"])):
                if g["layers"] != w["layers"]:
                    faults.append("%s: block %s has other pieces" % (name, w["name"]))
                if any(abs(a - b) > 1e-3 for a, b in zip(g["position"], w["position"])):
                    faults.append("%s: block %s at %s, not %s" % (name, w["name"], g["position"], w["position"]))
                # Each piece's shade is its palette colour.
                low = [min(c[k] for c in parts[i][1]) for k in range(3)]
                colours = painted(parts[i][1], i)
                for (x, y, z), index in colours.items():
                    char = g["shadeLayers"][y - low[1]][z - low[2]][x - low[0]]
                    shade = g["shades"]["0123456789abcdefghijklmnopqrstuvwxyz".index(char)]
                    if shade != "#%02x%02x%02x" % palette[index - 1]:
                        faults.append("%s: block %s piece %s shaded %s, painted %s" % (
                            name, w["name"], (x, y, z), shade, palette[index - 1]))
                        break
    for fault in faults:
        print(fault)
    print("vox round trip: %d sets, %d faults" % (len(names), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
