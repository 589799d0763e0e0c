#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench fuzz -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 |
    xargs -0 -r -P "$(nproc)" -n 40 clang-format --dry-run -Werror
