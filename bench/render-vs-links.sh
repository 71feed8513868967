#!/usr/bin/env bash
# bench/render-vs-links.sh
# Times the plain-text dump of large pages by tirel-render --text and by links -dump (whole processes, best of 5 each), the page work alone (the median of --repeat 10 in one process), and the peak resident size of both.
# Prints per page `PAGE tirel=S links=S ratio=R page=S page-ratio=P`: ratio is tirel's whole
# run over links', page-ratio the in-process median over links' whole run. Then a one-line
# page's two whole runs (`one-line ... ratio=R`) and the peak resident sizes on contents.html
# (`memory PAGE tirel=KB links=KB ratio=R`, GNU time's maximum resident size, else VmHWM).
# The two dumps must hold the same words: the words (runs of letters and digits) that one has
# and the other lacks, counted with repeats, are at most 2 percent of the longer dump's words
# (the peer adds a line per LINK element, the two number lists differently); else it fails.
# library/stdtypes.html may differ in 6 percent: its own style sheet hides a second table of
# contents (display: none), which the peer, reading no style sheets, prints (5.2 percent).
# The fourth default page is generated: bashref.html's body ten times over in one document.
set -euo pipefail
NAME=render-vs-links
# shellcheck source=bench/links-dumps.sh
. "$(dirname "$0")/links-dumps.sh"
TOOL="${TIREL_RENDER:-$(dirname "$0")/../build/tools/tirel-render/tirel-render}"
RUNS=5
REPEAT=10
BASHREF=/usr/share/doc/bash/bashref.html
MEMORY_PAGE=/usr/share/doc/python3/html/contents.html
if [ ! -x "$TOOL" ]; then
  echo "render-vs-links: no tirel-render at $TOOL (build first, or set TIREL_RENDER)" >&2
  exit 1
fi
if ! command -v links > /dev/null; then
  echo "render-vs-links: links is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ "$#" -gt 0 ]; then
  PAGES=("$@")
else
  if [ ! -r "$BASHREF" ]; then
    echo "render-vs-links: cannot read $BASHREF (bash-doc has it)" >&2
    exit 1
  fi
  # The document's head once, its body's content ten times, one end.
  python3 - "$BASHREF" "$work/bashref-x10.html" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
start = re.search(r"<body[^>]*>", text, re.I)
end = text.lower().rfind("</body>")
if not start or end < start.end():
    sys.exit("render-vs-links: no BODY in " + sys.argv[1])
head, body = text[:start.end()], text[start.end():end]
open(sys.argv[2], "w", encoding="latin-1").write(head + body * 10 + "</body></html>\n")
PY
  PAGES=("$BASHREF" /usr/share/doc/python3/html/contents.html /usr/share/doc/python3/html/library/stdtypes.html
    "$work/bashref-x10.html")
fi

# The median milliseconds of the --repeat runs, as the tool prints it last on standard error.
page_median() {
  local line
  line=$("$TOOL" --repeat "$REPEAT" --text "$1" 2>&1 > /dev/null | grep '^median ' || true)
  if [ -z "$line" ]; then
    echo "$NAME: failed: $TOOL --repeat $REPEAT --text $1" >&2
    exit 1
  fi
  echo "${line#median }"
}

# The peak resident size in KB of one run of the command.
peak_kb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' -o "$work/peak" "$@" > /dev/null 2>&1 || { echo "$NAME: failed: $*" >&2; exit 1; }
    tail -n 1 "$work/peak"
  else
    # Without GNU time: the process's VmHWM, read just before it ends, as often as it is seen.
    "$@" > /dev/null 2>&1 &
    local pid=$! high=0 now
    while kill -0 "$pid" 2> /dev/null; do
      now=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
      [ -n "$now" ] && [ "$now" -gt "$high" ] && high=$now
      sleep 0.001
    done
    wait "$pid" || { echo "$NAME: failed: $*" >&2; exit 1; }
    echo "$high"
  fi
}

ratio_of() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

for page in "${PAGES[@]}"; do
  if [ ! -r "$page" ]; then
    echo "render-vs-links: cannot read $page (python3-doc and bash-doc have the default pages)" >&2
    exit 1
  fi
  tirel=$(best "$TOOL" --text "$page")
  peer=$(best links -dump "$page")
  percent=2
  [ "${page##*/}" = stdtypes.html ] && percent=6
  same_words "$page" "$work" "$page" "$percent"
  ms=$(page_median "$page")
  inproc=$(awk -v m="$ms" 'BEGIN { printf "%.4f", m / 1000 }')
  label=$page
  [ "$page" = "$work/bashref-x10.html" ] && label="bashref-x10.html"
  echo "$label tirel=$tirel links=$peer ratio=$(ratio_of "$tirel" "$peer") page=$inproc page-ratio=$(ratio_of "$inproc" "$peer")"
done

# A one-line page: start-up and exit, nearly all of the whole run.
printf '<p>One line of text.</p>\n' > "$work/one-line.html"
tirel=$(best "$TOOL" --text "$work/one-line.html")
peer=$(best links -dump "$work/one-line.html")
echo "one-line tirel=$tirel links=$peer ratio=$(ratio_of "$tirel" "$peer")"

if [ -r "$MEMORY_PAGE" ]; then
  ours=$(peak_kb "$TOOL" --text "$MEMORY_PAGE")
  theirs=$(peak_kb links -dump "$MEMORY_PAGE")
  echo "memory $MEMORY_PAGE tirel=$ours links=$theirs ratio=$(ratio_of "$ours" "$theirs")"
fi
