#!/usr/bin/env bash
# bench/parse-vs-xmllint.sh
# Times 100 HTML parses of FILE by xmllint and by tirel-parse side by side and prints the ratio.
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
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }' 
}
xmllint_time=$(seconds xmllint --html --noout --repeat "$FILE")
tirel_time=$(seconds "$TOOL" parse --repeat "$REPEAT" "$FILE")
printf 'file        %s (%s bytes)\n' "$FILE" "$(stat -c %s "$FILE")"
printf 'xmllint     %.3f s for %d parses\n' "$xmllint_time" "$REPEAT"
printf 'tirel-parse %.3f s for %d parses\n' "$tirel_time" "$REPEAT"
printf 'ratio       %.2f (tirel-parse / xmllint)\n' "$(awk -v a="$tirel_time" -v b="$xmllint_time" 'BEGIN { print a / b }')"
