#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what .clang-format makes of it.
# Fix with: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' '*.c'
else
  # A copy without its history (an unpacked tarball): the source folders.
  find src tests tools fuzz bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) \
    -not -path '*/node_modules/*' -print0
fi | xargs -0 clang-format --dry-run --Werror
echo "check-format: every C/C++ file is formatted"
