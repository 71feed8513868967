#!/usr/bin/env bash
# scripts/format.sh
# Applies the project's code style (.clang-format) to every C and C++ source; --check only lists the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (Debian package clang-format)" >&2
  exit 2
fi

# Tracked and new sources, fixture inputs under data/ and fuzz corpora excepted.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' \
  | grep -v -e '/data/' -e '^fuzz/corpus/' -e '/conformance/' || true)

status=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if [ $check -eq 1 ]; then
    if ! clang-format "$f" | cmp -s - "$f"; then
      echo "$f"
      status=1
    fi
  else
    clang-format -i "$f"
  fi
done
exit $status
