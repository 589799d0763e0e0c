#!/usr/bin/env python3
"""Tunes the levels' ball masses by playing them: for every level of assets/levels/table.json it
finds, with the game's own autoplay player, the lightest first ball that wins the level for a new
player, and writes each block's breakRateMultiplier so that the level is won with the number of
upgrades bought within it that scripts/make_levels.py gave it, and not with one fewer. Then it sets
the levels' coin multipliers so that the coins of each level buy the next one's upgrades (see
coin_multipliers).

    python3 scripts/balance_levels.py build/rubbledrop [--levels 1-32] [--spare 1]
    python3 scripts/balance_levels.py --coins-only

Every block gets THRESHOLDS mass thresholds: a player who buys more upgrades within one level than
the block has thresholds drops balls of mass 100, which sweep like mass 7 and so are weaker than the
level's own heavier balls; ten keeps the autoplay's purchases of one level inside the thresholds.

Each trial runs `rubbledrop --headless --autoplay --levels 1` on a copy of the assets whose table
starts with the level under test (RUBBLEDROP_ASSETS points the game at the copy), from a new data
directory, so the first ball has mass breakRateMultiplier[1] and the second one more.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, LEVELS  # noqa: E402


THRESHOLDS = 10

# The economy the coin multipliers are worked out for: the remote price steps' built-in values, the
# start balance and the collapse of a typical won level.
PRICE_STEPS = (50, 50, 50)
START_COINS = 300
COLLAPSE = 97


def multipliers_for(first, upgrades):
    """breakRateMultiplier[k + 1] is the first ball's mass after k upgrades in the level."""
    return [0] + [max(first - (upgrades + 1 - j), 1) for j in range(1, THRESHOLDS + 1)]


def buy_cheapest(coins, owned):
    """What the autoplay buys before a level: the cheapest upgrade it can afford (ties: mass, speed,
    income) until it can afford none. Returns the coins left, the upgrade levels and how many of
    the purchases were mass or speed (the ones that make the ball heavier)."""
    owned = list(owned)
    heavier = 0
    while True:
        prices = [PRICE_STEPS[i] * owned[i] + 100 for i in range(3)]
        cheapest = min(range(3), key=lambda i: (prices[i], i))
        if prices[cheapest] > coins:
            return coins, owned, heavier
        coins -= prices[cheapest]
        owned[cheapest] += 1
        heavier += 1 if cheapest < 2 else 0


def coin_multipliers(needs, restart, levels=50, spare=2):
    """Each level's earnCoinMultiplier (table entry order), the lowest non-decreasing ones with which
    a player who buys the cheapest upgrades and watches no video buys, before each of the first
    `levels` levels (the table, then its repeat from entry `restart`), at least `spare` more mass or
    speed upgrades than the level needs. The income upgrade raises every later payout, so the
    multipliers level off instead of following the prices."""
    count = len(needs)
    order = (list(range(1, count + 1)) + list(range(restart, count + 1)) * levels)[:levels]
    multipliers = [5] * count
    for _ in range(100000):
        coins, owned, short = START_COINS, [0, 0, 0], None
        for i, entry in enumerate(order):
            if i > 0:
                coins, owned, heavier = buy_cheapest(coins, owned)
                if heavier < needs[entry - 1] + spare:
                    short = order[i - 1]
                    break
            coins += int((1 + 0.1 * owned[2]) * (multipliers[entry - 1] * COLLAPSE))
        if short is None:
            return multipliers
        multipliers[short - 1] += 1
        for i in range(1, count):
            multipliers[i] = max(multipliers[i], multipliers[i - 1])
    raise SystemExit("no coin multipliers pay for the upgrades the levels need")


def write_coin_multipliers(table, restart):
    needs = [upgrades for _, upgrades, _ in LEVELS]
    multipliers = coin_multipliers(needs, restart)
    print("coin multipliers by table entry: %s" % multipliers)
    for number, multiplier in enumerate(multipliers, start=1):
        path = os.path.join(ASSETS, table[number])
        with open(path) as f:
            level = json.load(f)
        level["earnCoinMultiplier"] = multiplier
        with open(path, "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")


class Trial:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.assets = os.path.join(work, "assets")
        shutil.copytree(ASSETS, self.assets)

    def play(self, level_path, set_file, first):
        """The autoplay's line for the level played by a new player whose first ball has mass `first`."""
        with open(os.path.join(ASSETS, "blocksets", set_file)) as f:
            data = json.load(f)
        for block in data["blocks"]:
            block["thresholds"] = list(range(1, THRESHOLDS + 1))
            block["breakRateMultiplier"] = [0] + [first + j for j in range(THRESHOLDS)]
        with open(os.path.join(self.assets, "blocksets", set_file), "w") as f:
            json.dump(data, f)
        with open(os.path.join(self.assets, "levels", "table.json"), "w") as f:
            json.dump({"restartLevelIndex": 1, "levelPathsByIndex": [{"_key": 1, "_value": level_path}]}, f)
        data_dir = tempfile.mkdtemp(dir=self.work)
        run = subprocess.run([self.binary, "--headless", "--autoplay", "--levels", "1", "--data-dir", data_dir],
                             env=dict(os.environ, RUBBLEDROP_ASSETS=self.assets), capture_output=True, text=True,
                             timeout=600)
        shutil.rmtree(data_dir, ignore_errors=True)
        lines = [line for line in run.stdout.splitlines() if line.startswith("{")]
        if run.returncode != 0 or not lines:
            raise SystemExit("%s: the autoplay failed (%d): %s" % (level_path, run.returncode, run.stderr[-400:]))
        return json.loads(lines[-1])


def lightest_win(trial, level_path, set_file, guess):
    """The lightest first-ball mass that wins, searched from `guess`, with the line of that win."""
    results = {}

    def won(mass):
        if mass not in results:
            results[mass] = trial.play(level_path, set_file, mass)
        return results[mass]["result"] == "won"

    mass = max(guess, 1)
    if won(mass):
        while mass > 1 and won(mass - 1):
            mass -= 1
    else:
        while not won(mass):
            mass += 1
            if mass > 40:
                return None, results[mass - 1], None
    below = results.get(mass - 1)
    return mass, results[mass], below


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", nargs="?", help="the game binary")
    parser.add_argument("--coins-only", action="store_true",
                        help="only set the levels' coin multipliers, without playing")
    parser.add_argument("--levels", default="1-%d" % len(LEVELS), help="a range of level numbers, e.g. 1-10")
    parser.add_argument("--spare", type=int, default=1,
                        help="extra mass for the levels a new player must win without upgrades")
    args = parser.parse_args()
    low, _, high = args.levels.partition("-")
    numbers = range(int(low), int(high or low) + 1)

    with open(os.path.join(ASSETS, "levels", "table.json")) as f:
        table_data = json.load(f)
    table = {e["_key"]: e["_value"] for e in table_data["levelPathsByIndex"]}
    restart = table_data.get("restartLevelIndex", 2)
    if args.coins_only:
        write_coin_multipliers(table, restart)
        return
    if not args.binary:
        parser.error("the game binary is needed to play the levels")
    work = tempfile.mkdtemp(prefix="rubbledrop-balance-")
    try:
        trial = Trial(os.path.abspath(args.binary), work)
        print("level set first-ball-mass upgrades breakRateMultiplier | won-at | below")
        failures = 0
        for number in numbers:
            name, upgrades, _ = LEVELS[number - 1]
            with open(os.path.join(ASSETS, table[number])) as f:
                level = json.load(f)
            set_file = name[0].lower() + name[1:] + ".json"
            path = os.path.join(ASSETS, "blocksets", set_file)
            with open(path) as f:
                data = json.load(f)
            assert level["breakableObjects"] == "BlockSets/" + data["name"], table[number]
            guess = data["blocks"][0]["breakRateMultiplier"][upgrades + 1]
            mass, win, below = lightest_win(trial, table[number], set_file, guess)
            if mass is None:
                print("%2d %-14s not won with a first ball of mass 40: %s" % (number, name, json.dumps(win)))
                failures += 1
                continue
            first = mass + (args.spare if upgrades == 0 else 0)
            multipliers = multipliers_for(first, upgrades)
            for block in data["blocks"]:
                block["thresholds"] = list(range(1, THRESHOLDS + 1))
                block["breakRateMultiplier"] = multipliers
            with open(path, "w") as f:
                json.dump(data, f, indent=1)
                f.write("\n")
            print("%2d %-14s %2d %d %s | %s | %s" % (number, name, mass, upgrades, multipliers, json.dumps(win),
                                                    json.dumps(below) if below else "-"))
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        raise SystemExit("%d levels are not won by the heaviest ball tried" % failures)
    write_coin_multipliers(table, restart)


if __name__ == "__main__":
    main()
