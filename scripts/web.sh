#!/usr/bin/env bash
# Builds the game for the browser: build-web/index.html with its .wasm and preloaded data, and
# build-web/node/rubbledrop.js, the same program for node on the real file system
#   node --no-experimental-fetch build-web/node/rubbledrop.js --headless --autoplay --levels 20 --data-dir D
# (with build-web/node/rubbledrop_tests.js, the unit suite for node). Installs what is missing
# first (scripts/web-setup.sh) and builds the libraries once into a cache outside the work tree
# (scripts/web-deps.sh).
#   --serve [PORT]  then serves build-web/ on localhost (default port 8080) and prints the address
#   --page-only     builds the page only (no node programs)
# WEB_JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=""
port=8080
node_build=1
while [ $# -gt 0 ]; do
    case "$1" in
    --serve)
        serve=1
        if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
            port=$2
            shift
        fi
        ;;
    --page-only) node_build="" ;;
    -h | --help)
        sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown option \"$1\" (see --help)" >&2
        exit 2
        ;;
    esac
    shift
done

bash scripts/web-setup.sh
export NODE_PATH=/usr/share/nodejs # emcc's own JavaScript needs Debian's node modules
JOBS=${WEB_JOBS:-$(nproc)}
DEPS=$(WEB_JOBS=$JOBS bash scripts/web-deps.sh | tail -n1)
OUT=build-web

source scripts/ccache-env.sh
if [ -n "$RD_CCACHE" ]; then
    # emcc puts the cache in front of its own clang, which ccache knows, rather than of emcc.
    export EM_COMPILER_WRAPPER=ccache
fi
# One build of the layers for the page and for node (cmake/Web.cmake).
emcmake cmake -S . -B "$OUT/build" -DCMAKE_BUILD_TYPE=Release -DRUBBLEDROP_WEB_DEPS="$DEPS" \
    -DBUILD_TESTING="$([ -n "$node_build" ] && echo ON || echo OFF)" >/dev/null
if [ -n "$node_build" ]; then
    cmake --build "$OUT/build" -j "$JOBS"
    mkdir -p "$OUT/node"
    cp "$OUT"/build/node/rubbledrop{,_tests}.{js,wasm} "$OUT/node/"
    # Without /proc the programs read "assets" from the working folder: the unit suite runs here.
    ln -sfn "$PWD/assets" "$OUT/node/assets"
else
    cmake --build "$OUT/build" -j "$JOBS" --target rubbledrop
fi
cp "$OUT"/build/index.{html,js,wasm,data} "$OUT/"
for f in index.wasm index.data index.js; do
    printf 'web.sh: %-11s %7d KB (%d KB gzipped)\n' "$f" $(($(stat -c %s "$OUT/$f") / 1024)) \
        $(($(gzip -9 -c "$OUT/$f" | wc -c) / 1024))
done

if [ -n "$serve" ]; then
    exec node web/serve.mjs "$OUT" "$port"
fi
