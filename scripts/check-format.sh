#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
# Fix with: clang-format -i $(git ls-files '*.cpp' '*.h' ':!:third_party/**')
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Pinned third-party sources keep their own style.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:third_party/**')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/glimm-format.$$; then
  grep -E "^[^ ].*: (error|warning):" /tmp/glimm-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/glimm-format.$$
  exit 1
fi
rm -f /tmp/glimm-format.$$
echo "formatting: ${#files[@]} files as .clang-format says"
