#!/usr/bin/env bash
# Solve time per level on a given set of cores (default: two, as on CI), from scratch, into a scratch
# folder: the shipped replays are not touched.
#
#   scripts/bench-solver.sh [--cores LIST] [--build DIR] [SCENE...]      e.g. --cores 0,1
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
cores="0,1"
scenes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift ;;
    --build) build="$2"; shift ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    *) scenes+=("$1") ;;
  esac
  shift
done
solve="$build/tools/tumblewick-solve"
check="$build/tools/tumblewick-check-levels"
[ -x "$solve" ] || { echo "bench-solver.sh: $solve is not built" >&2; exit 2; }
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <("$check" list --content "$root/content")
fi
settings="$root/scripts/solve-levels.txt"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

printf '%-12s %10s %10s  %s\n' level seconds par "result"
for scene in "${scenes[@]}"; do
  extra=()
  if [ -f "$settings" ]; then
    line="$(grep -E "^$scene( |$)" "$settings" || true)"
    read -r -a extra <<< "${line#"$scene"}"
  fi
  # "--guide REPLAY": the level's own replay is the guide.
  for i in "${!extra[@]}"; do
    [ "${extra[$i]}" != "REPLAY" ] || extra[$i]="$root/content/replays/$scene.input.json"
  done
  start=$(date +%s.%N)
  if report="$(taskset -c "$cores" "$solve" "$scene" --out "$out/$scene.input.json" "${extra[@]}" 2>&1)"; then
    result="solved"
  else
    result="NOT SOLVED: $(echo "$report" | tail -1)"
  fi
  end=$(date +%s.%N)
  par="$(echo "$report" | sed -n 's/.*par time \([0-9.]*\) s.*/\1/p')"
  printf '%-12s %10.1f %10s  %s\n' "$scene" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "${par:--}" "$result"
done
