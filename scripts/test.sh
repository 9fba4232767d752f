#!/usr/bin/env bash
# Builds and runs the whole test suite in each preset: by default the gcc build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build and the web build (scripts/web.sh --test: the
# game built for browsers and played in headless Chromium against the default build's traces).
# TW_TEST_PRESETS picks others, e.g. TW_TEST_PRESETS="default sanitize web clang" adds the clang
# build. After the default build passes, scripts/test-install.sh checks the installed game and its
# package. Fails if any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
status=0
for preset in ${TW_TEST_PRESETS:-default sanitize web}; do
  echo "== $preset build =="
  if [ "$preset" = web ]; then
    if TW_JOBS=$jobs ./scripts/web.sh --test; then
      echo "== web: passed =="
    else
      echo "== web: FAILED =="
      status=1
    fi
    continue
  fi
  if cmake --preset "$preset" >/dev/null &&
     cmake --build --preset "$preset" -j "$jobs" &&
     ctest --preset "$preset" -j "$jobs"; then
    echo "== $preset: passed =="
    if [ "$preset" = default ]; then
      if ! ./scripts/test-install.sh; then
        echo "== install checks: FAILED =="
        status=1
      fi
    fi
  else
    echo "== $preset: FAILED =="
    status=1
  fi
done
exit $status
