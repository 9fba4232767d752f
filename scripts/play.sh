#!/usr/bin/env bash
# Builds the game and runs it: a window where there is a display, otherwise a short headless demo.
# Extra arguments go to the game (see build/default/app/tumblewick --help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target tumblewick
exec build/default/app/tumblewick "$@"
