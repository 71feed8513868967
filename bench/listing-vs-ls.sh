#!/usr/bin/env bash
# bench/listing-vs-ls.sh
# Times the directory page of a 2000-entry folder (tirel-fetch of its file: address) beside
# `ls -la` of the same folder, and the text-to-HTML conversion of 10 MB (tirel-url html, with
# and without links) beside python3's html.escape, in one run; each the median of five.
# Usage: bench/listing-vs-ls.sh [BUILD_DIR]   (default build-dev; build tirel-fetch and tirel-url first)
# A failing run stops the script; so do a page listing another number of entries than ls finds
# and a plain conversion whose text is not python3's escaping of the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
fetch="$build/tools/tirel-fetch/tirel-fetch"
url="$build/tools/tirel-url/tirel-url"
for tool in "$fetch" "$url"; do
  [ -x "$tool" ] || { echo "build $tool first" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir" "$work/home"
python3 - "$work/dir" "$work/text.txt" <<'PY'
import os, sys
folder, text = sys.argv[1], sys.argv[2]
for i in range(2000):
    name = os.path.join(folder, "entry %04d <%s>.txt" % (i, "x" * (i % 40)) if i % 10 else "dir%04d" % i)
    if i % 10:
        with open(name, "wb") as f:
            f.write(b"y" * (i * 37 % 5000))
    else:
        os.mkdir(name)
line = "a < b & c > d, see http://example.test/path?a=1&b=2 and mailto:someone@example.test now\n"
with open(text, "w") as f:
    f.write(line * (10_000_000 // len(line)))
PY

# The median wall time of five runs of a command, in milliseconds.
median_ms() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    start = time.perf_counter()
    if subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode != 0:
        sys.exit("listing-vs-ls: failed: " + " ".join(sys.argv[1:]))
    times.append((time.perf_counter() - start) * 1000)
print("%.1f" % sorted(times)[2])
PY
}

page=$(median_ms "$fetch" --home "$work/home" -o "$work/page.html" "file://$work/dir/")
ls_ms=$(median_ms ls -la "$work/dir")
# Every entry but "../" is one link line of the page.
listed=$(grep -c '<A HREF=' "$work/page.html" || true)
entries=$(ls -A "$work/dir" | wc -l)
[ "$listed" -eq $((entries + 1)) ] || { echo "listing-vs-ls: the page links $listed entries with ../, ls finds $entries" >&2; exit 1; }
echo "listing entries=2000 tirel=${page}ms ls=${ls_ms}ms ratio=$(python3 -c "print('%.2f' % ($page / $ls_ms))")"
plain=$(median_ms "$url" html "$work/text.txt")
links=$(median_ms "$url" html --links "$work/text.txt")
python_ms=$(median_ms python3 -c "import html,sys; sys.stdout.write(html.escape(open('$work/text.txt').read()))")
"$url" html "$work/text.txt" > "$work/text.tirel" || { echo "listing-vs-ls: tirel-url html failed" >&2; exit 1; }
python3 -c "import html,sys; sys.stdout.write(html.escape(open('$work/text.txt').read()))" > "$work/text.python"
cmp -s "$work/text.tirel" "$work/text.python" || { echo "listing-vs-ls: tirel-url html and html.escape give different text" >&2; exit 1; }
echo "text-to-html bytes=10MB plain=${plain}ms links=${links}ms python-escape=${python_ms}ms"
