#!/usr/bin/env bash
# The long-play run: the autoplay player plays LEVELS levels (default 500) headless in one process
# from a fresh data directory, and the process's resident memory at each level end (the "rss_kb"
# of its lines) must not grow: after the last level it is within 10 % of what it was after level
# 50 (or after the first tenth of a shorter run).
#
#     scripts/soak.sh [LEVELS]
#
# Writes the player's lines to soak.jsonl in SOAK_DIR (default build/soak/), prints the memory at
# a few level ends and exits with status 1 when memory grew, the run failed or it ended short.
# The game is built into build/ (or BUILD_DIR) unless RUBBLEDROP names a binary.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS=${1:-500}
if ! [[ "$LEVELS" =~ ^[1-9][0-9]*$ ]] || [ "$LEVELS" -lt 10 ]; then
    echo "usage: scripts/soak.sh [LEVELS, at least 10]" >&2
    exit 2
fi

if [ -z "${RUBBLEDROP:-}" ]; then
    BUILD_DIR=${BUILD_DIR:-build}
    BUILD_DIR="$BUILD_DIR" bash scripts/build.sh
    RUBBLEDROP="$BUILD_DIR/rubbledrop"
fi

OUT=${SOAK_DIR:-build/soak}
mkdir -p "$OUT"
DATA_DIR=$(mktemp -d -t rubbledrop-soak-XXXXXX)
trap 'rm -rf "$DATA_DIR"' EXIT

set +e
"$RUBBLEDROP" --headless --autoplay --levels "$LEVELS" --data-dir "$DATA_DIR" >"$OUT/soak.jsonl"
STATUS=$?
set -e

python3 - "$OUT/soak.jsonl" "$LEVELS" "$STATUS" <<'PY'
import json
import sys

path, levels, status = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lines = [json.loads(line) for line in open(path)]
if status != 0 or len(lines) != levels:
    print(f"soak: the run ended with status {status} after {len(lines)} of {levels} level ends")
    sys.exit(1)
base_end = 50 if levels >= 100 else max(1, levels // 10)
rss = [line["rss_kb"] for line in lines]
for end in sorted({1, base_end, levels // 2, levels}):
    print(f"soak: after level end {end:4d} (level {lines[end - 1]['level']}): {rss[end - 1] / 1024:.1f} MiB")
base, last = rss[base_end - 1], rss[-1]
growth = (last - base) / base
print(f"soak: memory after level end {levels} is {growth:+.1%} of that after level end {base_end}; "
      f"highest {max(rss) / 1024:.1f} MiB; {sum(line['result'] == 'won' for line in lines)} levels won")
sys.exit(0 if abs(growth) <= 0.10 else 1)
PY
