#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and fuzzes each for a short while, starting from
# the shipped content and the kept regression inputs. A crash leaves its input in build/fuzz/crashes/;
# fix the fault and keep the input in fuzz/regressions/<target>/, where the ordinary tests replay it.
# A fixed seed makes each run take the same mutations in the same order, so a CI run is repeatable.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 25)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs" || exit 1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
while read -r target seeds; do
  corpus=build/fuzz/corpus/$target
  crashes=build/fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  echo "== fuzz_$target: ${seconds}s =="
  # shellcheck disable=SC2086 # the seed folders are separate arguments
  if ! "build/fuzz/fuzz/fuzz_$target" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "fuzz/regressions/$target" $seeds \
      2> "build/fuzz/$target.log"; then
    tail -40 "build/fuzz/$target.log"
    echo "== fuzz_$target: FAILED (input in $crashes) =="
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "build/fuzz/$target.log" || true
  fi
done < build/fuzz/fuzz-seeds.txt
exit $status
