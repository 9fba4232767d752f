#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the project's clang-format style (.clang-format).
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h')
else
  mapfile -t files < <(find app bench engine game terrain tests tools -name '*.cpp' -o -name '*.hpp' -o -name '*.h' 2>/dev/null)
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format check: ${#files[@]} files in the project's style"
