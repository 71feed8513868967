#!/usr/bin/env bash
# bench/xml-vs-expat.sh
# Times tirel-parse xml against python3's expat module (the same library) on one large
# generated document, and prints the tree-building overhead as a ratio.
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
expat_time=$(python3 - "$DOC" "$REPEAT" <<'PY'
import sys, time, xml.parsers.expat
path, repeat = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
start = time.perf_counter()
for _ in range(repeat):
    p = xml.parsers.expat.ParserCreate()
    p.StartElementHandler = lambda name, attrs: None
    p.EndElementHandler = lambda name: None
    p.CharacterDataHandler = lambda text: None
    p.Parse(data, True)
print(time.perf_counter() - start)
PY
)
start=$(date +%s.%N)
for _ in $(seq "$REPEAT"); do "$TOOL" xml "$DOC" > /dev/null; done
end=$(date +%s.%N)
tirel_time=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
printf 'document    %s bytes, %d parses each\n' "$(stat -c %s "$DOC")" "$REPEAT"
printf 'expat       %.3f s (python3 xml.parsers.expat, empty handlers)\n' "$expat_time"
printf 'tirel-parse %.3f s (tree built and printed)\n' "$tirel_time"
printf 'ratio       %.2f\n' "$(awk -v a="$tirel_time" -v b="$expat_time" 'BEGIN { print a / b }')"
