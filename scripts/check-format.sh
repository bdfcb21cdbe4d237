#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it, or holds a line
# over 100 columns (strings and comments clang-format cannot break).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  scripts/install-deps.sh clang-format
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"

long=$(awk 'length($0) > 100 { printf "%s:%d: %d columns\n", FILENAME, FNR, length($0) }' "${files[@]}")
if [ -n "$long" ]; then
  echo "$long"
  echo "format: lines over 100 columns"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
