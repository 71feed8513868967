#!/usr/bin/env bash
# bench/table-vs-links.sh
# Times the plain-text dump of pages of 10,000 and 100,000 three-cell table rows by tirel-render --text and by links -dump, best of 3, and prints the ratios.
# The two dumps must hold the same words, as in render-vs-links.sh: the words one has and the
# other lacks, counted with repeats, are at most 2 percent of the longer dump's; else it fails
# (after printing that size's times).
set -euo pipefail
TOOL="${TIREL_RENDER:-$(dirname "$0")/../build/tools/tirel-render/tirel-render}"
RUNS=3
if [ ! -x "$TOOL" ]; then
  echo "table-vs-links: no tirel-render at $TOOL (build first, or set TIREL_RENDER)" >&2
  exit 1
fi
if ! command -v links > /dev/null; then
  echo "table-vs-links: links is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
# The shortest of the runs' wall-clock times in seconds; a failing run stops the script.
best() {
  local best_time="" start end took
  for _ in $(seq "$RUNS"); do
    start=$(date +%s.%N)
    if ! "$@" > /dev/null 2>&1; then
      echo "table-vs-links: failed: $*" >&2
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
declare -A TIMES
for rows in 10000 100000; do
  page="$DIR/table-$rows.html"
  awk -v n="$rows" 'BEGIN {
    print "<html><body><table border=1>"
    for (i = 0; i < n; i++)
      printf "<tr><td>row %d</td><td>second cell</td><td>%d</td></tr>\n", i, i * 7
    print "</table></body></html>"
  }' > "$page"
  tirel=$(best "$TOOL" --text "$page")
  peer=$(best links -dump "$page")
  ratio=$(awk -v a="$tirel" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  TIMES[$rows]=$tirel
  echo "$rows tirel=$tirel links=$peer ratio=$ratio"
  "$TOOL" --text "$page" > "$DIR/tirel.txt" 2> /dev/null || { echo "table-vs-links: failed: $TOOL --text $page" >&2; exit 1; }
  links -dump "$page" > "$DIR/links.txt" 2> /dev/null || { echo "table-vs-links: failed: links -dump $page" >&2; exit 1; }
  python3 - "$rows" "$DIR/tirel.txt" "$DIR/links.txt" <<'PY'
import collections, re, sys
def words(path):
    return collections.Counter(re.findall(r"[A-Za-z0-9]+", open(path, encoding="utf-8", errors="replace").read()))
ours, theirs = words(sys.argv[2]), words(sys.argv[3])
apart = sum((ours - theirs).values()) + sum((theirs - ours).values())
longest = max(sum(ours.values()), sum(theirs.values()), 1)
if apart > longest * 0.02:
    sys.exit("table-vs-links: %s rows: the dumps differ in %d of %d words" % (sys.argv[1], apart, longest))
PY
done
awk -v a="${TIMES[100000]}" -v b="${TIMES[10000]}" 'BEGIN { printf "100000/10000 tirel time ratio=%.2f (linear: at most 12)\n", (b > 0 ? a / b : 0) }'
