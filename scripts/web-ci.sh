#!/usr/bin/env bash
# The web build's checks, after the native ones (the native program in build/ is the reference):
# builds the page and node's programs (scripts/web.sh), runs the unit suite under node less the
# tests that need a child process, a window, fork, a thread or the capture of the process's
# output (scripts/web-node-filter.py), then node's 20-level autoplay against the native
# program's and the browser test on the system's Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/web.sh
built=$(date +%s)
filter=$(python3 scripts/web-node-filter.py tests)
(cd build-web/node && node --no-experimental-fetch rubbledrop_tests.js --gtest_filter="$filter")
# One at a time: the autoplay's time ratio means nothing beside a browser.
node --test --test-concurrency=1 web/tests/autoplay.test.mjs web/tests/browser.test.mjs
echo "web-ci: built in $((built - start)) s, tested in $(($(date +%s) - built)) s"
