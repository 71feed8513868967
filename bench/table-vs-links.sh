#!/usr/bin/env bash
# bench/table-vs-links.sh
# Times the plain-text dump of pages of 10,000 and 100,000 three-cell table rows by tirel-render --text and by links -dump, best of 3, and prints the ratios.
# The two dumps must hold the same words, as in render-vs-links.sh: the words one has and the
# other lacks, counted with repeats, are at most 2 percent of the longer dump's; else it fails
# (after printing that size's times).
set -euo pipefail
NAME=table-vs-links
# shellcheck source=bench/links-dumps.sh
. "$(dirname "$0")/links-dumps.sh"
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
  same_words "$page" "$DIR" "$rows rows"
done
awk -v a="${TIMES[100000]}" -v b="${TIMES[10000]}" 'BEGIN { printf "100000/10000 tirel time ratio=%.2f (linear: at most 12)\n", (b > 0 ? a / b : 0) }'
