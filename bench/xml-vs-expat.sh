#!/usr/bin/env bash
# bench/xml-vs-expat.sh
# Times tirel-parse xml against python3's expat module (the same library) on one large
# generated document, both as whole processes, and prints the tree-building overhead as a ratio.
# Usage: bench/xml-vs-expat.sh   (TIREL_PARSE names the tool, default build/tools/tirel-parse/tirel-parse;
# REPEAT the runs of each, default 5). Either side failing stops the script; both must see the
# same number of elements (expat's start-element calls against the element lines of the tree).
set -euo pipefail
TOOL="${TIREL_PARSE:-$(dirname "$0")/../build/tools/tirel-parse/tirel-parse}"
REPEAT="${REPEAT:-5}"
if [ ! -x "$TOOL" ]; then
  echo "xml-vs-expat: no tirel-parse at $TOOL (build first, or set TIREL_PARSE)" >&2
  exit 1
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
DOC="$WORK/large.xml"
python3 - "$DOC" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write('<?xml version="1.0" encoding="utf-8"?>\n<catalog xmlns:h="http://www.w3.org/TR/REC-html40">\n')
    for i in range(60000):
        out.write('  <item id="i%d" kind="k%d"><name>Item %d &amp; more</name>'
                  '<h:p class="c">Text of item %d, caf\u00e9.</h:p></item>\n' % (i, i % 7, i, i))
    out.write('</catalog>\n')
PY
# The peer: one process that reads the document and parses it, counting the start tags and
# doing nothing with the rest, and prints the number of elements.
cat > "$WORK/expat.py" <<'PY'
import sys, xml.parsers.expat
data = open(sys.argv[1], "rb").read()
count = 0
def start(name, attrs):
    global count
    count += 1
p = xml.parsers.expat.ParserCreate()
p.StartElementHandler = start
p.EndElementHandler = lambda name: None
p.CharacterDataHandler = lambda text: None
p.Parse(data, True)
print(count)
PY
# Wall-clock seconds of REPEAT runs of the command, its output of the last run in OUT.
seconds() {
  local out="$1" start end
  shift
  start=$(date +%s.%N)
  for _ in $(seq "$REPEAT"); do
    "$@" > "$out" || { echo "xml-vs-expat: failed: $*" >&2; exit 1; }
  done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
expat_time=$(seconds "$WORK/expat.out" python3 "$WORK/expat.py" "$DOC")
tirel_time=$(seconds "$WORK/tree.out" "$TOOL" xml "$DOC")
expat_elements=$(cat "$WORK/expat.out")
tirel_elements=$(grep -c -v -E '^ *#' "$WORK/tree.out" || true)
if [ "$expat_elements" != "$tirel_elements" ]; then
  echo "xml-vs-expat: expat sees $expat_elements elements, the tree holds $tirel_elements" >&2
  exit 1
fi
printf 'document    %s bytes, %s elements, %d parses each\n' "$(stat -c %s "$DOC")" "$tirel_elements" "$REPEAT"
printf 'expat       %.3f s (python3 xml.parsers.expat, counting handler, whole process)\n' "$expat_time"
printf 'tirel-parse %.3f s (tree built and printed, whole process)\n' "$tirel_time"
printf 'ratio       %.2f\n' "$(awk -v a="$tirel_time" -v b="$expat_time" 'BEGIN { print a / b }')"
