#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing.
# A no-op when everything is there; runs apt-get as root, or through sudo otherwise. Extra package
# names on the command line are installed too (scripts/balance-report.sh adds gnuplot-nox).
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config git ccache
    libbullet-dev libsdl2-dev libimgui-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
    libgl-dev libstb-dev fonts-dejavu-core
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
