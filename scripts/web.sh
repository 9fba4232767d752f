#!/usr/bin/env bash
# The game in a web browser. Builds the libraries for WebAssembly from Debian's source packages (once;
# platform/web/build-deps.sh), then the `web` preset into build/web/site, and serves that folder on
# http://127.0.0.1:8000/ until stopped.
#   scripts/web.sh            build and serve
#   scripts/web.sh --build    build only
#   scripts/web.sh --test     build, then play it in headless Chromium (platform/web/test) against the desktop
#                             game's traces (build/default, built first if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
jobs=${TW_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
export TW_JOBS=$jobs

platform/web/build-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
site=build/web/site
echo "== web build in $site: $(du -sh "$site" | cut -f1) =="

case "$mode" in
--build) ;;
--test)
  if [ ! -x build/default/app/tumblewick ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$jobs" --target tumblewick
  fi
  (cd platform/web/test && npm ci --no-audit --no-fund --loglevel=error)
  TW_SITE="$PWD/$site" TW_DESKTOP="$PWD/build/default/app/tumblewick" TW_OUT="$PWD/build/web/test-output" \
    node --test --test-concurrency=1 platform/web/test/browser.test.mjs
  ;;
*)
  echo "Serving on http://127.0.0.1:8000/ (Ctrl-C stops)"
  cd "$site" && exec python3 -m http.server 8000 --bind 127.0.0.1
  ;;
esac
