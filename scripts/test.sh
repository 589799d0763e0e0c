#!/usr/bin/env bash
# Installs, builds and runs the whole test suite. BUILD_DIR and extra CMake arguments as for build.sh.
# FUZZ_SECONDS=N then also runs every fuzz target for N seconds (scripts/fuzz.sh; CI gives 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
BUILD_DIR=${BUILD_DIR:-build}
# Window tests need a display; give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
else
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
fi
if [ -n "${FUZZ_SECONDS:-}" ]; then
    # All targets at once: each runs for the same wall time, however few the cores.
    FUZZ_PARALLEL=1 bash scripts/fuzz.sh "$FUZZ_SECONDS"
fi
