#!/usr/bin/env bash
# Plays the first LEVELS levels with the autoplay player from a fresh data directory and charts the
# balance: balance/report.svg (coins, upgrade levels and attempts per level, drawn with gnuplot) and
# balance/report.jsonl (the player's own lines).
#
#     scripts/balance-report.sh LEVELS [autoplay options, e.g. --buy none]
#
# LEVELS counts won levels. The run stops early when a level has failed 3 times in a row: the
# player is stuck there, a balance fault, and the script exits with status 1 once the chart is
# drawn. The game is built into build/ (or BUILD_DIR) unless RUBBLEDROP names a binary; BALANCE_DIR
# writes the report elsewhere than balance/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/balance-report.sh LEVELS [autoplay options]" >&2
    exit 2
fi
LEVELS=$1
shift

# gnuplot draws the chart.
if ! command -v gnuplot >/dev/null 2>&1; then
    bash scripts/setup.sh gnuplot-nox
fi

if [ -z "${RUBBLEDROP:-}" ]; then
    BUILD_DIR=${BUILD_DIR:-build}
    BUILD_DIR="$BUILD_DIR" bash scripts/build.sh
    RUBBLEDROP="$BUILD_DIR/rubbledrop"
fi

OUT=${BALANCE_DIR:-balance}
mkdir -p "$OUT"
DATA_DIR=$(mktemp -d -t rubbledrop-balance-XXXXXX)
trap 'rm -rf "$DATA_DIR"' EXIT

# The player runs until LEVELS levels are won or one is failed 3 times in a row; at most 3 attempts
# per level keeps the level-end budget finite.
set +e
python3 - "$RUBBLEDROP" "$LEVELS" "$DATA_DIR" "$OUT" "$@" <<'EOF'
import json
import subprocess
import sys

sys.path.insert(0, "scripts")
from balance_levels import kind_of  # noqa: E402

binary, levels, data_dir, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
extra = sys.argv[5:]
command = [binary, "--headless", "--autoplay", "--levels", str(3 * levels), "--data-dir", data_dir] + extra
game = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
lines, won, run, stuck = [], 0, 0, None
with open(out + "/report.jsonl", "w") as jsonl:
    for text in game.stdout:
        if not text.startswith("{"):
            continue
        line = json.loads(text)
        lines.append(line)
        jsonl.write(text if text.endswith("\n") else text + "\n")
        jsonl.flush()
        if line["result"] == "won":
            won, run = won + 1, 0
        else:
            run += 1
        print("level %3d (entry %2d) %-6s collapse %3d  coins %7d  spent %6d  total %7d  upgrades %s"
              % (line["level"], line["entry"], line["result"], line["collapse"], line["coins_earned"],
                 line["coins_spent"], line["coins_total"], json.dumps(line["upgrades"])), flush=True)
        if run >= 3:
            stuck = line["level"]
        if won >= levels or stuck is not None:
            break
if game.poll() is None:
    game.terminate()
game.wait()
if not lines:
    sys.exit("balance-report: the autoplay printed no line (exit code %d)" % game.returncode)

# One row per level for the chart: attempts, coins, upgrades after its last attempt.
rows = []
for line in lines:
    if not rows or rows[-1]["level"] != line["level"]:
        rows.append({"level": line["level"], "entry": line["entry"], "attempts": 0, "earned": 0, "spent": 0})
    row = rows[-1]
    row["attempts"] += 1
    row["earned"] += line["coins_earned"]
    row["spent"] += line["coins_spent"]
    row["total"] = line["coins_total"]
    row["won"] = line["result"] == "won"
    row.update(line["upgrades"])
with open(out + "/report.dat", "w") as dat:
    dat.write("# play level entry attempts won coins_total coins_earned coins_spent mass speed income heavier kind\n")
    before = 1  # a new player's mass plus speed
    for play, row in enumerate(rows, start=1):
        # The mass and speed upgrades bought over the level's attempts: what made its balls heavier.
        heavier = row["mass"] + row["speed"] - before
        before = row["mass"] + row["speed"]
        # The design's kind of the entry: 0 normal, 1 relief, 2 tight, 3 hard.
        kind = {"normal": 0, "relief": 1, "tight": 2, "hard": 3}[kind_of(row["entry"])]
        dat.write("%d %d %d %d %d %d %d %d %d %d %d %d %d\n" % (
            play, row["level"], row["entry"], row["attempts"], 1 if row["won"] else 0, row["total"],
            row["earned"], row["spent"], row["mass"], row["speed"], row["income"], heavier, kind))

earned = sum(line["coins_earned"] for line in lines)
spent = sum(line["coins_spent"] for line in lines)
last = lines[-1]
worst = max(row["attempts"] for row in rows)
retried = ["%d:%d" % (row["level"], row["attempts"]) for row in rows if row["attempts"] > 1]
summary = ("%d levels won in %d attempts (most attempts at one level: %d%s); coins 300 + %d earned - %d spent "
           "= %d, coins_total %d%s; upgrades mass %d, speed %d, income %d"
           % (won, len(lines), worst, ", retried " + " ".join(retried) if retried else "", earned, spent,
              300 + earned - spent, last["coins_total"],
              "" if 300 + earned - spent == last["coins_total"] else " (MISMATCH)", last["upgrades"]["mass"],
              last["upgrades"]["speed"], last["upgrades"]["income"]))
# The curve's figures: first tries failed from level 10 on, the longest run of failures at one level.
late = [row for row in rows if row["level"] >= 10]
first_failed = sum(1 for row in late if row["attempts"] > 1 or not row["won"])
longest, run_now, last_level = 0, 0, None
for line in lines:
    failed = line["result"] != "won"
    run_now = (run_now + 1 if line["level"] == last_level else 1) if failed else 0
    last_level = line["level"]
    longest = max(longest, run_now)
summary += ("; first tries failed from level 10 on: %d of %d (%.0f %%); most failures in a row at one level: %d"
            % (first_failed, len(late), 100.0 * first_failed / max(len(late), 1), longest))
if stuck is not None:
    summary += "; STUCK at level %d (failed 3 times in a row)" % stuck
print(summary)
buying = "buying nothing" if "none" in extra else "buying the cheapest upgrades"
videos = "watching every video" if "finish" in extra else "no videos"
with open(out + "/report.title", "w") as f:
    f.write("autoplay player, %s, %s\n" % (buying, videos))
    f.write("%d levels won, %d attempts, at most %d at one level%s%s" % (
        won, len(lines), worst, "; policy " + " ".join(extra) if extra else "",
        "; STUCK at level %d" % stuck if stuck is not None else ""))
sys.exit(1 if stuck is not None else 0)
EOF
status=$?
set -e
[ -s "$OUT/report.dat" ] || exit 1

TITLE=$(sed -n 1p "$OUT/report.title")
SUBTITLE=$(sed -n 2p "$OUT/report.title")
XMAX=$(awk '!/^#/ && $2 > m { m = $2 } END { print m + 0.5 }' "$OUT/report.dat")
# Room above the bars of upgrades bought for the legend of their panel.
Y2MAX=$(awk '!/^#/ && $12 > m { m = $12 } END { print int(m * 1.7) + 2 }' "$OUT/report.dat")
for terminal in "svg size 1200,900 dynamic font 'DejaVu Sans,12' background rgb 'white'" \
                "pngcairo size 1200,900 font 'DejaVu Sans,11'"; do
    case "$terminal" in svg*) file="$OUT/report.svg" ;; *) file="$OUT/report.png" ;; esac
    gnuplot <<EOF
set terminal $terminal
set output "$file"
set datafile commentschars "#"
set multiplot layout 3,1 title "Rubble Drop balance: $TITLE\n{/*0.8 $SUBTITLE}"
set grid ytics lc rgb "#dddddd"
set key outside right top vertical Left reverse
set lmargin 11
set rmargin 24
set xrange [0.5:$XMAX]
set xtics 5 font ",8"
set xlabel ""
# Coins: the balance after each level, with what it earned (all attempts) and spent on upgrades.
set ylabel "coins"
set style fill solid 0.6 noborder
set boxwidth 0.4
plot "$OUT/report.dat" using (\$2-0.2):7 with boxes lc rgb "#4caf50" title "earned", \
     "" using (\$2+0.2):8 with boxes lc rgb "#e53935" title "spent", \
     "" using 2:6 with linespoints pt 7 ps 0.6 lw 2 lc rgb "#1e3a8a" title "balance after"
# Upgrade levels after the level (mass from 1, speed and income from 0).
set ylabel "upgrade level after"
set yrange [0:*]
set y2label "mass + speed bought in the level"
set y2range [0:$Y2MAX]
set key inside left top opaque box lc rgb "#bbbbbb"
set y2tics 2
set ytics nomirror
plot "$OUT/report.dat" using 2:12 axes x1y2 with boxes lc rgb "#cfd8dc" title "bought (right axis)", \
     "" using 2:9 with linespoints pt 7 ps 0.6 lw 2 lc rgb "#8e24aa" title "mass", \
     "" using 2:10 with linespoints pt 5 ps 0.6 lw 2 lc rgb "#fb8c00" title "speed", \
     "" using 2:11 with linespoints pt 9 ps 0.7 lw 2 lc rgb "#00897b" title "income"
# Attempts: green within the limit of 3, red when the level was never won.
unset y2label
unset y2tics
set ytics mirror
set key outside right top vertical Left reverse noopaque nobox
set ylabel "attempts"
set xlabel "level (the table repeats from entry 2 after level 100, so level 101 is skipped and entry 2 is level 102)"
set yrange [0:4.5]
set ytics 1
set boxwidth 0.7
plot "$OUT/report.dat" using 2:(\$5 > 0 ? \$4 : 1/0) with boxes lc rgb "#43a047" title "won", \
     "" using 2:(\$5 > 0 ? 1/0 : \$4) with boxes lc rgb "#c62828" title "not won", \
     "" using 2:(\$13 == 1 ? 3.9 : 1/0) with points pt 9 ps 1.0 lc rgb "#1e88e5" title "relief level", \
     "" using 2:(\$13 == 2 ? 3.9 : 1/0) with points pt 7 ps 0.8 lc rgb "#fb8c00" title "tight level", \
     "" using 2:(\$13 == 3 ? 3.9 : 1/0) with points pt 5 ps 1.0 lc rgb "#6a1b9a" title "hard level", \
     3 with lines dt 2 lw 2 lc rgb "#c62828" title "limit (3)"
unset multiplot
EOF
done
rm -f "$OUT/report.title" "$OUT/report.dat"
echo "balance-report: wrote $OUT/report.svg and $OUT/report.jsonl"
exit $status
