#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the house style
# (.clang-format); `clang-format -i FILES` puts it right.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.h' '*.cpp')
if ! clang-format --style=file --dry-run -Werror "${files[@]}"; then
  echo "check-format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in the house style"
