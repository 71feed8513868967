#!/usr/bin/env bash
# bench/find-vs-grep.sh
# Finds a word through a 1 MB page with tirel-window until the search wraps, beside grep -o over the same text, and prints the ratio.
# Usage: bench/find-vs-grep.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_MATCHES sets how many times the word stands in the page (default 200).
# The page is a local file of paragraphs. The window's time for the finds is its run with every
# find less the run that only opens the page; each run goes five times and the medians count.
# The line is "find window=S grep=S ratio=R", R = window / grep. A run that does not find every
# match and come back to the first stops the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
matches="${TIREL_BENCH_MATCHES:-200}"
window="$build/tools/tirel-window/tirel-window"
[ -x "$window" ] || { echo "build $window first" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
# About 1 MB: filler paragraphs with the word in every n-th one.
python3 - "$work/page.html" "$matches" <<'PY'
import sys
path, matches = sys.argv[1], int(sys.argv[2])
lines = []
size = 0
i = 0
while size < 1_000_000:
    lines.append("<p>filler words of paragraph %d stand here</p>\n" % i)
    size += len(lines[-1])
    i += 1
step = max(1, len(lines) // matches)
for k in range(matches):
    lines[k * step] = "<p>the needle of paragraph %d</p>\n" % k
open(path, "w").write("".join(lines))
PY
sed -e 's/<[^>]*>//g' "$work/page.html" > "$work/page.txt"

finds=()
for _ in $(seq $((matches + 1))); do finds+=(find needle); done

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out" 2> /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
run_window() { "$window" --home "$work/home" --timeout 600 open "file://$work/page.html" wait "$@"; }

opened=() all=() grep_times=()
for _ in 1 2 3 4 5; do
  opened+=("$(seconds run_window)")
  all+=("$(seconds run_window "${finds[@]}")")
  found=$(grep -c ' found ' "$work/out" || true)
  # grep -m 1 rather than head: head's early exit would kill grep with SIGPIPE under pipefail.
  first=$(grep -m 1 ' found ' "$work/out" || true)
  last=$(grep ' found ' "$work/out" | tail -1)
  if [ "$found" -ne $((matches + 1)) ] || [ "$first" != "$last" ]; then
    echo "the window found $found of $((matches + 1)) or did not wrap" >&2
    exit 1
  fi
  grep_times+=("$(seconds grep -o needle "$work/page.txt")")
done
open_s=$(printf '%s\n' "${opened[@]}" | median)
all_s=$(printf '%s\n' "${all[@]}" | median)
grep_s=$(printf '%s\n' "${grep_times[@]}" | median)
awk -v all="$all_s" -v open="$open_s" -v grep="$grep_s" \
  'BEGIN { w = all - open; printf "find window=%.4f grep=%.4f ratio=%.1f\n", w, grep, w / grep }'
