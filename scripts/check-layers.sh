#!/usr/bin/env bash
# Fails when a file under src/ includes from a layer above its own (engine < utils < core < game <
# app), or when a layer between engine and app includes a third-party library: those stay behind
# the engine's own types. glm (the engine's vector types) and nlohmann::json (records and data
# files) may be used anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src |
    awk '
    BEGIN {
        rank["engine"] = 1; rank["utils"] = 2; rank["core"] = 3; rank["game"] = 4; rank["app"] = 5
        bad = 0
    }
    {
        # grep prints path:line:text; the path and line hold no colons here.
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        split(file, parts, "/")
        layer = parts[2]
        if (!(layer in rank)) {
            next
        }
        if (match(text, /"[^"]+"/)) {
            target = substr(text, RSTART + 1, RLENGTH - 2)
            split(target, tparts, "/")
            if ((tparts[1] in rank) && rank[tparts[1]] > rank[layer]) {
                printf "%s:%s: the %s layer includes \"%s\" from the %s layer above it\n", file, line, layer, target, tparts[1]
                bad = 1
            }
            if (target ~ /(^|\/)\.\.\//) {
                printf "%s:%s: include \"%s\" by its path from src/, not with ..\n", file, line, target
                bad = 1
            }
        } else if (layer != "engine" && layer != "app" && match(text, /<[^>]+>/)) {
            target = substr(text, RSTART + 1, RLENGTH - 2)
            if (target ~ /^(SDL|GL\/|GLES|EGL|KHR\/|bt[A-Z]|Bullet|LinearMath\/|sqlite3|imgui|stb|gtest\/|gmock\/|benchmark\/|emscripten)/) {
                printf "%s:%s: third-party <%s> outside src/engine and src/app\n", file, line, target
                bad = 1
            }
        }
    }
    END { exit bad }'
