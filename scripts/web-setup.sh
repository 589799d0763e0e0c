#!/usr/bin/env bash
# Installs what the web build and its browser tests need, when missing: Debian's emscripten and
# binaryen, the tools to unpack and prepare the libraries' source packages (with deb-src lines
# that mirror the system's deb lines), Chromium, and playwright-core from npm into the web cache
# (it drives /usr/bin/chromium; no browser is downloaded). A no-op when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

PLAYWRIGHT_VERSION=1.66.1
ROOT=${WEB_CACHE:-$HOME/.cache/rubbledrop-web}

can_install=1
if [ "$(id -u)" -eq 0 ]; then
    SUDO=(env)
elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
else
    SUDO=(false) # only needed when something is missing; says so below
    can_install=""
fi

# The source packages come through apt-get source, which reads deb-src lines.
SOURCES=/etc/apt/sources.list.d/rubbledrop-deb-src.sources
updated=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "web-setup: adding deb-src lines ($SOURCES)"
    src=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 || true)
    if [ -n "$src" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$src" | "${SUDO[@]}" tee "$SOURCES" >/dev/null
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${SUDO[@]}" tee /etc/apt/sources.list.d/rubbledrop-deb-src.list >/dev/null
    fi
    "${SUDO[@]}" apt-get update -q
    updated=1
fi

PACKAGES=(emscripten binaryen nodejs npm dpkg-dev tcl chromium gzip libglm-dev nlohmann-json3-dev libstb-dev
    fonts-dejavu-core xvfb xauth)
missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        # node and npm may come from elsewhere than Debian (a newer node): the commands count.
        if { [ "$p" = nodejs ] && command -v node >/dev/null; } || { [ "$p" = npm ] && command -v npm >/dev/null; }; then
            continue
        fi
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "web-setup: installing ${missing[*]}"
    if [ -z "$can_install" ]; then
        echo "web-setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    [ -n "$updated" ] || "${SUDO[@]}" apt-get update -q
    "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$ROOT/npm/node_modules/playwright-core/package.json" ] ||
    ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$ROOT/npm/node_modules/playwright-core/package.json"; then
    echo "web-setup: installing playwright-core $PLAYWRIGHT_VERSION from npm"
    mkdir -p "$ROOT/npm"
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$ROOT/npm" --no-audit --no-fund --silent \
        "playwright-core@$PLAYWRIGHT_VERSION"
fi
