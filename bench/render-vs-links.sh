#!/usr/bin/env bash
# bench/render-vs-links.sh
# Times the plain-text dump of large pages by tirel-render --text and by links -dump, best of 5 each, and prints the ratio.
# The two dumps must hold the same words: the words (runs of letters and digits) that one has
# and the other lacks, counted with repeats, are at most 2 percent of the longer dump's words
# (the peer adds a line per LINK element, the two number lists differently); else it fails.
set -euo pipefail
NAME=render-vs-links
# shellcheck source=bench/links-dumps.sh
. "$(dirname "$0")/links-dumps.sh"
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
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for page in "${PAGES[@]}"; do
  if [ ! -r "$page" ]; then
    echo "render-vs-links: cannot read $page (python3-doc and bash-doc have the default pages)" >&2
    exit 1
  fi
  tirel=$(best "$TOOL" --text "$page")
  peer=$(best links -dump "$page")
  same_words "$page" "$work" "$page"
  ratio=$(awk -v a="$tirel" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  echo "$page tirel=$tirel links=$peer ratio=$ratio"
done
