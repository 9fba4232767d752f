#!/usr/bin/env bash
# Builds and runs the whole test suite twice: in the default build and under
# AddressSanitizer + UndefinedBehaviorSanitizer, and checks the installed game and its package
# (scripts/test-install.sh) from the default build. Fails if any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
status=0
for preset in default sanitize; do
  echo "== $preset build =="
  if cmake --preset "$preset" >/dev/null &&
     cmake --build --preset "$preset" -j "$jobs" &&
     ctest --preset "$preset" -j "$jobs"; then
    echo "== $preset: passed =="
    if [ "$preset" = default ] && ! ./scripts/test-install.sh; then
      echo "== install checks: FAILED =="
      status=1
    fi
  else
    echo "== $preset: FAILED =="
    status=1
  fi
done
exit $status
