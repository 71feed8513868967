#!/usr/bin/env bash
# bench/render-vs-links.sh
# Times the plain-text dump of large pages by tirel-render --text and by links -dump, best of 5 each, and prints the ratio.
# The two dumps must hold the same words: the words (runs of letters and digits) that one has
# and the other lacks, counted with repeats, are at most 2 percent of the longer dump's words
# (the peer adds a line per LINK element, the two number lists differently); else it fails.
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
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for page in "${PAGES[@]}"; do
  if [ ! -r "$page" ]; then
    echo "render-vs-links: cannot read $page (python3-doc and bash-doc have the default pages)" >&2
    exit 1
  fi
  tirel=$(best "$TOOL" --text "$page")
  peer=$(best links -dump "$page")
  "$TOOL" --text "$page" > "$work/tirel.txt" 2> /dev/null || { echo "render-vs-links: failed: $TOOL --text $page" >&2; exit 1; }
  links -dump "$page" > "$work/links.txt" 2> /dev/null || { echo "render-vs-links: failed: links -dump $page" >&2; exit 1; }
  python3 - "$page" "$work/tirel.txt" "$work/links.txt" <<'PY'
import collections, re, sys
def words(path):
    return collections.Counter(re.findall(r"[A-Za-z0-9]+", open(path, encoding="utf-8", errors="replace").read()))
ours, theirs = words(sys.argv[2]), words(sys.argv[3])
apart = sum((ours - theirs).values()) + sum((theirs - ours).values())
longest = max(sum(ours.values()), sum(theirs.values()), 1)
if apart > longest * 0.02:
    sys.exit("render-vs-links: %s: the dumps differ in %d of %d words" % (sys.argv[1], apart, longest))
PY
  ratio=$(awk -v a="$tirel" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  echo "$page tirel=$tirel links=$peer ratio=$ratio"
done
