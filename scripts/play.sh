#!/usr/bin/env bash
# Installs, builds and plays. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/rubbledrop "$@"
