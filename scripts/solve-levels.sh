#!/usr/bin/env bash
# Re-solves every level whose replay no longer completes it, so that a layout change costs one command.
#
#   scripts/solve-levels.sh [--all] [--build DIR] [--content DIR] [--budget SECONDS] [SCENE...]
#
# Levels are found from the scene list (or named). A level whose replay (replays/SCENE.input.json) still
# completes it is left alone unless --all is given. Extra solver options for a level (say, how many stars
# its run must take) come from scripts/solve-levels.txt, one line per level: "SCENE OPTIONS...".
# A level that cannot be solved keeps its old replay; the script then ends with exit code 2.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
content="$root/content"
budget=120
all=0
scenes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=1 ;;
    --build) build="$2"; shift ;;
    --content) content="$2"; shift ;;
    --budget) budget="$2"; shift ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    -*) echo "solve-levels.sh: unknown option $1" >&2; exit 2 ;;
    *) scenes+=("$1") ;;
  esac
  shift
done

check="$build/tools/tumblewick-check-levels"
solve="$build/tools/tumblewick-solve"
for tool in "$check" "$solve"; do
  [ -x "$tool" ] || { echo "solve-levels.sh: $tool is not built (cmake --build --preset default)" >&2; exit 2; }
done
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <("$check" list --content "$content")
fi

settings="$root/scripts/solve-levels.txt"
failed=0
for scene in "${scenes[@]}"; do
  if [ "$all" -eq 0 ] && "$check" replays "$scene" --content "$content" > /dev/null; then
    echo "$scene: its replay still completes it"
    continue
  fi
  extra=()
  if [ -f "$settings" ]; then
    line="$(grep -E "^$scene( |$)" "$settings" || true)"
    read -r -a extra <<< "${line#"$scene"}"
  fi
  # "--guide REPLAY": waypoints along the level's current replay (the pilot's draft or an older solve).
  guide=""
  for i in "${!extra[@]}"; do
    if [ "${extra[$i]}" = "REPLAY" ]; then
      guide="$(mktemp)"
      cp "$content/replays/$scene.input.json" "$guide"
      extra[$i]="$guide"
    fi
  done
  if ! "$solve" "$scene" --content "$content" --budget "$budget" --out "$content/replays/$scene.input.json" "${extra[@]}"; then
    failed=1
  fi
  [ -z "$guide" ] || rm -f "$guide"
done
exit $((failed * 2))
