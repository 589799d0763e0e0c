#!/usr/bin/env python3
"""Sets the difficulty curve of the level table by playing it.

The design, level by level (n is the table entry, 1 to 100; after it the table repeats from entry
2, so a 150-level run plays entries 2 to 51 again):

- Relief levels, won with the upgrades a player already has (none bought in the level): the first
  three (the tutorials and the first level after them) and every level after a hard one (11, 21,
  ...). A player who buys nothing wins them.
- Most levels need one or two mass or speed upgrades bought in the level (NEEDS by the last digit).
- Every tenth level is hard: it needs HARD_EXTRA more upgrades than the coins of the level before
  it buy, so a player saves up for it (through the relief level before... or the level before it),
  and the player who spends every coin at once fails its first try and wins with what the coins of
  that try buy.
- Every twentieth level from 7 on (7, 27, 47, ...) is tight: one upgrade more than the coins of the
  level before buy, the same lesson, smaller.
- The coin multipliers are the lowest non-decreasing ones with which the player who buys the
  cheapest upgrades, and watches no video, buys SPARE more upgrades than every other level needs,
  over a 150-level run, so those levels are won at the first try (see coin_multipliers).

How: for every level, the game's own autoplay player finds the lightest first ball that wins it for
a new player with MARGIN collapse points to spare (trials run in parallel); each block then gets
THRESHOLDS mass thresholds and a breakRateMultiplier that gives that mass exactly when the level's
upgrades are bought in it. The
upgrades the player affords before a level come from a model of the market, or, with
--from-report, from a report of the autoplay itself (balance/report.jsonl), which corrects the
model where the game differs from it.

    python3 scripts/balance_levels.py build/rubbledrop [--levels 1-100] [--from-report FILE] [--jobs 6]
    python3 scripts/balance_levels.py --coins-only

Every block gets THRESHOLDS mass thresholds: a player who buys more upgrades within one level than
the block has thresholds drops balls of mass 100, which sweep pieces like a ball of mass 7 and so
are weaker than the level's own heavier balls; ten keeps the purchases of one level inside them.

Each trial runs `rubbledrop --headless --autoplay --levels 1` on a copy of the assets whose table
starts with the level under test (RUBBLEDROP_ASSETS points the game at the copy), from a new data
directory, so the first ball has mass breakRateMultiplier[1] and the second one more.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, LEVELS  # noqa: E402


THRESHOLDS = 10
# Upgrades needed in the level, by the last digit of its number (relief and hard levels apart).
NEEDS = {1: 0, 2: 1, 3: 2, 4: 1, 5: 1, 6: 2, 7: 2, 8: 1, 9: 2}
HARD_EXTRA = 2
TIGHT_EXTRA = 1
SPARE = 1
RUN = 150
# The tuning's win threshold.
with open(os.path.join(ASSETS, "setting.json")) as _setting:
    WIN_COLLAPSE = json.load(_setting)["triggerDamageTaken"]
# A trial's win counts with this many collapse points to spare: the player who reaches a level
# (with its own upgrades, coins and drop speed) breaks a little less than the trial's new player
# where a win is that close.
MARGIN = 3

# The economy the coin multipliers are worked out for: the remote price steps' built-in values, the
# start balance, the collapse of a typical won level and of a typical failed one.
PRICE_STEPS = (50, 50, 50)
START_COINS = 300
COLLAPSE = 97
FAILED_COLLAPSE = 75


def kind_of(number):
    """relief, hard, tight or normal: the design of table entry `number`."""
    if number <= 3 or (number > 10 and number % 10 == 1):
        return "relief"
    if number % 10 == 0:
        return "hard"
    if number % 20 == 7:
        return "tight"
    return "normal"


def nominal_need(number):
    kind = kind_of(number)
    return 0 if kind == "relief" else NEEDS[number % 10] if kind == "normal" else None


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


def run_order(count, restart, levels=RUN):
    return (list(range(1, count + 1)) + list(range(restart, count + 1)) * levels)[:levels]


def simulate(multipliers, needs, restart, levels=RUN):
    """The model's run: per level played, (entry, heavier bought before the first try, attempts).
    A level whose need is not met fails (paying its coins at FAILED_COLLAPSE) and is tried again
    with what they buy, up to three tries; needs[entry - 1] None is met by anything."""
    coins, owned, out = START_COINS, [0, 0, 0], []
    for i, entry in enumerate(run_order(len(needs), restart, levels)):
        bought, first, attempts = 0, None, 0
        while attempts < 3:
            if i > 0 or attempts > 0:
                coins, owned, heavier = buy_cheapest(coins, owned)
                bought += heavier
            first = bought if first is None else first
            attempts += 1
            need = needs[entry - 1]
            won = need is None or bought >= need
            collapse = COLLAPSE if won else FAILED_COLLAPSE
            coins += int((1 + 0.1 * owned[2]) * (multipliers[entry - 1] * collapse))
            if won:
                break
        out.append((entry, first, attempts))
    return out


def coin_multipliers(needs, restart, levels=RUN, spare=SPARE):
    """Each level's earnCoinMultiplier (table entry order), the lowest non-decreasing ones with which
    the modelled player buys, before the first try of every level with a need, at least `spare`
    more mass or speed upgrades than it needs. The income upgrade raises every later payout, so
    the multipliers level off instead of following the prices."""
    count = len(needs)
    multipliers = [5] * count
    for _ in range(100000):
        short = None
        played = simulate(multipliers, [None] * count, restart, levels)
        for i, (entry, first, _) in enumerate(played):
            if i > 0 and needs[entry - 1] is not None and first < needs[entry - 1] + spare:
                short = played[i - 1][0]
                break
        if short is None:
            return multipliers
        multipliers[short - 1] += 1
        for i in range(1, count):
            multipliers[i] = max(multipliers[i], multipliers[i - 1])
    raise SystemExit("no coin multipliers pay for the upgrades the levels need")


def bought_before_first_try(report):
    """From an autoplay report: per table entry, the mass and speed upgrades bought before the
    first try of its first play."""
    out, previous, seen = {}, 1, set()
    for line in report:
        total = line["upgrades"]["mass"] + line["upgrades"]["speed"]
        key = line["level"]
        if key not in seen:
            seen.add(key)
            out.setdefault(line["entry"], total - previous)
        previous = total
    return out


def curve(restart, report=None):
    """Per table entry: the upgrades it needs in the level, and the coin multipliers."""
    count = len(LEVELS)
    nominal = [nominal_need(n) for n in range(1, count + 1)]
    multipliers = coin_multipliers(nominal, restart)
    played = simulate(multipliers, [None] * count, restart)
    affords = {}
    for entry, first, _ in played:
        affords.setdefault(entry, first)
    if report is not None:
        affords.update(bought_before_first_try(report))
    needs = []
    for n in range(1, count + 1):
        kind = kind_of(n)
        if kind in ("hard", "tight"):
            extra = HARD_EXTRA if kind == "hard" else TIGHT_EXTRA
            needs.append(min(affords.get(n, 2) + extra, THRESHOLDS - 1))
        else:
            needs.append(nominal[n - 1])
    return needs, multipliers


def write_coin_multipliers(table, multipliers):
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


def lightest_win(trial, level_path, set_file, guess, margin=0):
    """The lightest first-ball mass that wins with `margin` collapse points over the win's, searched
    from `guess`, with the line of that win."""
    results = {}

    def won(mass):
        if mass not in results:
            results[mass] = trial.play(level_path, set_file, mass)
        line = results[mass]
        return line["result"] == "won" and line["collapse"] >= min(WIN_COLLAPSE + margin, 100)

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
                        help="extra mass for the relief levels, which a new player must win without upgrades")
    parser.add_argument("--from-report", metavar="FILE",
                        help="an autoplay report (balance/report.jsonl) whose purchases set the hard levels' needs")
    parser.add_argument("--masses", metavar="FILE",
                        help="keep the lightest winning masses found in FILE, and read them from it when it exists")
    parser.add_argument("--jobs", type=int, default=6, help="trials run at once")
    parser.add_argument("--margin", type=int, default=MARGIN,
                        help="collapse points over the win's that a trial's win needs (default %d)" % MARGIN)
    args = parser.parse_args()
    low, _, high = args.levels.partition("-")
    numbers = range(int(low), int(high or low) + 1)

    with open(os.path.join(ASSETS, "levels", "table.json")) as f:
        table_data = json.load(f)
    table = {e["_key"]: e["_value"] for e in table_data["levelPathsByIndex"]}
    restart = table_data.get("restartLevelIndex", 2)
    report = None
    if args.from_report:
        with open(args.from_report) as f:
            report = [json.loads(line) for line in f if line.startswith("{")]
    needs, multipliers = curve(restart, report)
    if args.coins_only:
        write_coin_multipliers(table, multipliers)
        return
    if not args.binary:
        parser.error("the game binary is needed to play the levels")

    masses = {}
    if args.masses and os.path.exists(args.masses):
        with open(args.masses) as f:
            masses = {int(k): v for k, v in json.load(f).items()}
    work = tempfile.mkdtemp(prefix="rubbledrop-balance-")
    local = threading.local()

    def lightest(number):
        if not hasattr(local, "trial"):
            local.trial = Trial(os.path.abspath(args.binary), tempfile.mkdtemp(dir=work))
        name = LEVELS[number - 1][0]
        set_file = name[0].lower() + name[1:] + ".json"
        with open(os.path.join(ASSETS, "blocksets", set_file)) as f:
            data = json.load(f)
        guess = data["blocks"][0]["breakRateMultiplier"][1 + min(LEVELS[number - 1][1], THRESHOLDS - 1)]
        mass, win, _ = lightest_win(local.trial, table[number], set_file, guess, args.margin)
        return number, mass, win

    try:
        todo = [n for n in numbers if masses.get(n) is None]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for number, mass, win in pool.map(lightest, todo):
                masses[number] = mass
                print("%3d %-14s lightest winning first ball: %s" % (number, LEVELS[number - 1][0], mass), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if args.masses:
        with open(args.masses, "w") as f:
            json.dump({str(k): v for k, v in sorted(masses.items())}, f)
    unwon = [n for n in numbers if masses.get(n) is None]
    print("level set kind needs first-ball-mass breakRateMultiplier coins")
    for number in numbers:
        if masses.get(number) is None:
            continue
        name = LEVELS[number - 1][0]
        first = masses[number] + (args.spare if needs[number - 1] == 0 else 0)
        multipliers_row = multipliers_for(first, needs[number - 1])
        path = os.path.join(ASSETS, "blocksets", name[0].lower() + name[1:] + ".json")
        with open(path) as f:
            data = json.load(f)
        for block in data["blocks"]:
            block["thresholds"] = list(range(1, THRESHOLDS + 1))
            block["breakRateMultiplier"] = multipliers_row
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print("%3d %-14s %-6s %d %2d %s x%d" % (number, name, kind_of(number), needs[number - 1], first,
                                              multipliers_row, multipliers[number - 1]))
    write_coin_multipliers(table, multipliers)
    if unwon:
        raise SystemExit("not won with a first ball of mass 40: levels %s" % unwon)


if __name__ == "__main__":
    main()
