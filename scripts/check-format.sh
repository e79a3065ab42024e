#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what .clang-format makes of it, naming the files.
# Uses Debian 12's clang-format 14: other versions lay some lines out differently.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc')
else
  mapfile -t files < <(find src tests tools bench -name '*.cpp' -o -name '*.h' -o -name '*.inc')
fi
# One clang-format run per batch of files; the files it complains of are named once each.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" "$FORMAT" --dry-run --Werror 2>&1 |
  sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says (run: $FORMAT -i FILE):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
