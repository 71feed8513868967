#!/usr/bin/env bash
# bench/render-vs-links.sh
# Times the plain-text dump of large pages by tirel-render --text and by links -dump, best of 5 each, and prints the ratio.
set -euo pipefail
TOOL="${TIREL_RENDER:-$(dirname "$0")/../build/tools/tirel-render/tirel-render}"
RUNS=5
if [ "$#" -gt 0 ]; then
  PAGES=("$@")
else
  PAGES=(/usr/share/doc/python3/html/contents.html /usr/share/doc/bash/bashref.html)
fi
if [ ! -x "$TOOL" ]; then
  echo "render-vs-links: no tirel-render at $TOOL (build first, or set TIREL_RENDER)" >&2
  exit 1
fi
if ! command -v links > /dev/null; then
  echo "render-vs-links: links is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The shortest of the runs' wall-clock times in seconds; a failing run stops the script.
best() {
  local best_time="" start end took
  for _ in $(seq "$RUNS"); do
    start=$(date +%s.%N)
    if ! "$@" > /dev/null 2>&1; then
      echo "render-vs-links: failed: $*" >&2
      exit 1
    fi
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best_time" ] || awk -v t="$took" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then
      best_time=$took
    fi
  done
  echo "$best_time"
}
for page in "${PAGES[@]}"; do
  if [ ! -r "$page" ]; then
    echo "render-vs-links: cannot read $page (python3-doc and bash-doc have the default pages)" >&2
    exit 1
  fi
  tirel=$(best "$TOOL" --text "$page")
  peer=$(best links -dump "$page")
  ratio=$(awk -v a="$tirel" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  echo "$page tirel=$tirel links=$peer ratio=$ratio"
done
