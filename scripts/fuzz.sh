#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, RUBBLEDROP_FUZZ=ON, into build-fuzz/ or FUZZ_BUILD_DIR) and
# runs each for SECONDS, one after the other (FUZZ_PARALLEL=1: all at once, one core each).
#   scripts/fuzz.sh SECONDS [TARGET...]
# Each target starts from its seeds (fuzz/seeds/<target>/ and the matching files of assets/) and
# keeps what it learns in <build>/corpus/<target>/. A crash, a leak or a hang writes its input to
# <build>/artifacts/ and makes the script exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
    exit 2
fi
SECONDS_EACH=$1
shift
ALL_TARGETS=(PreferencesRecordFuzz ProgressRecordFuzz BlockSetFuzz RemoteConfigFuzz TranslationTableFuzz VoxFileFuzz)
TARGETS=("${@:-${ALL_TARGETS[@]}}")

# clang and libFuzzer's runtime (libclang-rt-14-dev) come from Debian, as the rest.
bash scripts/setup.sh clang libclang-rt-14-dev
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
source scripts/ccache-env.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUBBLEDROP_FUZZ=ON "${RD_LAUNCHER[@]}" \
    -DBUILD_TESTING=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" >/dev/null
mkdir -p "$BUILD"
if ! cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}" >"$BUILD/build.log" 2>&1; then
    tail -n 40 "$BUILD/build.log" >&2
    exit 1
fi

seeds_of() {
    echo "fuzz/seeds/$1"
    case $1 in
    BlockSetFuzz) echo assets/blocksets ;;
    TranslationTableFuzz) echo assets/i18n ;;
    esac
}

dict_of() {
    case $1 in
    VoxFileFuzz) echo fuzz/vox.dict ;;
    *) echo fuzz/json.dict ;;
    esac
}

run_one() {
    local target=$1 corpus="$BUILD/corpus/$1" log="$BUILD/logs/$1.log"
    mkdir -p "$corpus" "$BUILD/artifacts" "$BUILD/logs"
    local seeds=()
    for dir in $(seeds_of "$target"); do
        [ -d "$dir" ] && seeds+=("$dir")
    done
    # -timeout: one input taking over 10 s is a hang; -rss_limit_mb: a reader must not balloon.
    if "$BUILD/fuzz/$target" "$corpus" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -dict="$(dict_of "$target")" -print_final_stats=1 \
        -artifact_prefix="$BUILD/artifacts/$target-" >"$log" 2>&1; then
        echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no fault"
    else
        echo "fuzz: $target: FAULT (see $log and $BUILD/artifacts/)" >&2
        grep -m3 -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || true
        return 1
    fi
}

status=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
    pids=()
    for t in "${TARGETS[@]}"; do
        run_one "$t" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do
        wait "$p" || status=1
    done
else
    for t in "${TARGETS[@]}"; do
        run_one "$t" || status=1
    done
fi
exit $status
