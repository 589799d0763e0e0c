#!/usr/bin/env bash
# Installs, builds and runs the whole test suite. BUILD_DIR and extra CMake arguments as for build.sh.
# FUZZ_SECONDS=N then also runs every fuzz target for N seconds (scripts/fuzz.sh; CI gives 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
BUILD_DIR=${BUILD_DIR:-build}
# Each window test starts an X server of its own (Xvfb), so the suite needs no display.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
if [ -n "${FUZZ_SECONDS:-}" ]; then
    # All targets at once: each runs for the same wall time, however few the cores.
    FUZZ_PARALLEL=1 bash scripts/fuzz.sh "$FUZZ_SECONDS"
fi
