#!/usr/bin/env python3
"""Makes a data directory whose stored records put the player at level 32 (its block set, the
Grand Colosseum, is the largest: 4,910 pieces) with more mass upgrades than the block has
thresholds, so that every ball weighs 100 and its sphere frees thousands of pieces at once.

    python3 scripts/heavy_play_data.py /tmp/rubbledrop-heavy build/rubbledrop
    build/rubbledrop --autoplay --levels 1 --headless --buy none --data-dir /tmp/rubbledrop-heavy

The autoplay line's step_ms_p99 is then the frame time of the heaviest collapse the game makes
(step_cpu_ms_p99 the same in the processor time of the game's thread, steadier on a busy machine)."""

import json
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path

LEVEL = 32


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    data = Path(sys.argv[1])
    game = sys.argv[2] if len(sys.argv) > 2 else "build/rubbledrop"
    shutil.rmtree(data, ignore_errors=True)
    # A first run writes both records as a new player has them.
    subprocess.run([game, "--headless", "--frames", "200", "--data-dir", str(data)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    db = sqlite3.connect(data / "settings.sqlite")
    prefs = json.loads(db.execute("select value from settings where key='PreferencesData'").fetchone()[0])
    prefs.update({"LevelIndex": LEVEL, "IsFirstRun": False, "IsShowRatePopup": True, "PlayCount": 40})
    state = json.loads(db.execute("select value from settings where key='fallObjectInitialState'").fetchone()[0])
    # Past the block's last threshold (10) every ball gets the heaviest mass.
    state.update({"fakeMass": 30, "speed": 0, "setMassForBreakableObject": False,
                  "massForBreakFromLastBreakableObjectList": list(range(1, 11)),
                  "maxMassForBreakFromLastBreakableObject": 10})
    with db:
        db.execute("update settings set value=? where key='PreferencesData'", (json.dumps(prefs, separators=(",", ":")),))
        db.execute("update settings set value=? where key='fallObjectInitialState'",
                   (json.dumps(state, separators=(",", ":")),))
    db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
