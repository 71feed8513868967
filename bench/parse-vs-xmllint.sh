#!/usr/bin/env bash
# bench/parse-vs-xmllint.sh
# Times 100 HTML parses of FILE by xmllint and by tirel-parse side by side and prints the ratio.
# Usage: bench/parse-vs-xmllint.sh [FILE]   (TIREL_PARSE names the tool, default build/tools/tirel-parse/tirel-parse)
# Either tool failing stops the script. Both must find the same number of A elements in FILE
# (xmllint's count(//a) against the A lines of tirel-parse tree), or the script fails.
set -euo pipefail
FILE="${1:-/usr/share/doc/python3/html/genindex-all.html}"
TOOL="${TIREL_PARSE:-$(dirname "$0")/../build/tools/tirel-parse/tirel-parse}"
REPEAT=100
if [ ! -r "$FILE" ]; then
  echo "parse-vs-xmllint: cannot read $FILE (python3-doc has the default page)" >&2
  exit 1
fi
if [ ! -x "$TOOL" ]; then
  echo "parse-vs-xmllint: no tirel-parse at $TOOL (build first, or set TIREL_PARSE)" >&2
  exit 1
fi
# Wall-clock seconds of one run of the command; its failure stops the script. xmllint reports
# the page's HTML errors on stderr and still succeeds, so stderr is dropped.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || { echo "parse-vs-xmllint: failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
xmllint_time=$(seconds xmllint --html --noout --repeat "$FILE")
tirel_time=$(seconds "$TOOL" parse --repeat "$REPEAT" "$FILE")
peer_links=$(xmllint --html --xpath 'count(//a)' "$FILE" 2> /dev/null) || { echo "parse-vs-xmllint: xmllint --xpath failed" >&2; exit 1; }
tree="$(mktemp)"
trap 'rm -f "$tree"' EXIT
"$TOOL" tree "$FILE" > "$tree" || { echo "parse-vs-xmllint: tirel-parse tree failed" >&2; exit 1; }
tirel_links=$(grep -c -E '^ *A( |\[|$)' "$tree" || true)
if [ "$peer_links" != "$tirel_links" ]; then
  echo "parse-vs-xmllint: xmllint finds $peer_links A elements, tirel-parse $tirel_links" >&2
  exit 1
fi
printf 'file        %s (%s bytes, %s A elements in both)\n' "$FILE" "$(stat -c %s "$FILE")" "$tirel_links"
printf 'xmllint     %.3f s for %d parses\n' "$xmllint_time" "$REPEAT"
printf 'tirel-parse %.3f s for %d parses\n' "$tirel_time" "$REPEAT"
printf 'ratio       %.2f (tirel-parse / xmllint)\n' "$(awk -v a="$tirel_time" -v b="$xmllint_time" 'BEGIN { print a / b }')"
