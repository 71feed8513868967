#!/usr/bin/env bash
# bench/dom-vs-duk.sh
# Two page scripts in tirel-window beside duk doing the same work: writing 10,000 table rows, and reading an element property 10,000 times; prints the ratios.
# Usage: bench/dom-vs-duk.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_ROWS sets the number of rows (default 10000).
# Each side is timed by its own script (the time from before its first row to after its last):
# the line is "write tirel=MS duk=MS ratio=R" with the best of three runs and R = tirel / duk.
# The second line, "reads tirel=MS duk=MS ratio=R", compares a page of 100 DIVs with ID and TITLE
# whose script reads title 10,000 times through the element objects (TIREL_BENCH_READS) with duk
# reading it from 100 plain objects; tirel's time is the CPU time the loop adds to the page (the
# tool's CPU time with the loop less that without it, so the scheduler's pauses do not count),
# duk's the time its own script measures.
# A window that does not finish the script, or a duk run that fails, stops the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
rows="${TIREL_BENCH_ROWS:-10000}"
window="$build/tools/tirel-window/tirel-window"
[ -x "$window" ] || { echo "build $window first" >&2; exit 2; }
command -v duk > /dev/null || { echo "duk is not installed (scripts/setup.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

# The same loop on both sides; the page writes each row, duk keeps each row's text.
loop="for (var i = 0; i < $rows; i++) out('<tr><td>' + i + '</td><td>row ' + i + '</td></tr>');"
cat > "$work/page.html" << HTML
<table><script>
var t0 = new Date().getTime();
function out(text) { document.write(text); }
$loop
var elapsed = new Date().getTime() - t0;
</script></table>
HTML
cat > "$work/duk.js" << JS
var t0 = new Date().getTime();
var rows = [];
function out(text) { rows.push(text); }
$loop
print(new Date().getTime() - t0);
JS

best() { sort -n | head -1; }
tirel_times=()
duk_times=()
for _ in 1 2 3; do
  result=$("$window" --home "$work/home" --global "$work/none" --fixed "$work/none" --timeout 3600 \
    open "file://$work/page.html" until "typeof elapsed == 'number'" eval elapsed \
    | sed -n 's/^1 eval number //p')
  [ -n "$result" ] || { echo "dom-vs-duk: the page's script did not finish" >&2; exit 1; }
  tirel_times+=("$result")
  duk_times+=("$(duk "$work/duk.js")")
done
tirel=$(printf '%s\n' "${tirel_times[@]}" | best)
duk_ms=$(printf '%s\n' "${duk_times[@]}" | best)
python3 -c "t, d = $tirel, $duk_ms; print('write tirel=%d duk=%d ratio=%.1f' % (t, d, t / max(d, 1)))"

# Reading element properties.
reads="${TIREL_BENCH_READS:-10000}"
page_of() {
  {
    echo "<title>reads</title><body>"
    for i in $(seq 0 99); do echo "<div id=d$i title=\"title of $i\">$i</div>"; done
    echo "<script>var els = []; for (var i = 0; i < 100; i++) els.push(document.getElementById('d' + i));"
    echo "var sum = 0; for (var n = 0; n < $1; n++) sum += els[n % 100].title.length; var done = sum;</script>"
  } > "$2"
}
page_of "$reads" "$work/reads.html"
page_of 0 "$work/none.html"
cat > "$work/reads.js" << JS
var els = [];
for (var i = 0; i < 100; i++) els.push({id: 'd' + i, title: 'title of ' + i});
var t0 = new Date().getTime();
var sum = 0;
for (var n = 0; n < $reads; n++) sum += els[n % 100].title.length;
print(new Date().getTime() - t0);
JS
# The tool's CPU time in milliseconds for a page that ends with done set.
cpu_of() {
  python3 - "$window" "$work" "$1" << 'PY'
import resource, subprocess, sys
window, work, page = sys.argv[1:4]
before = resource.getrusage(resource.RUSAGE_CHILDREN)
out = subprocess.run([window, "--home", work + "/home", "--global", work + "/none", "--fixed", work + "/none",
                      "--timeout", "3600", "open", "file://" + work + "/" + page, "until", "typeof done == 'number'",
                      "eval", "done"], capture_output=True, text=True).stdout
after = resource.getrusage(resource.RUSAGE_CHILDREN)
if "1 eval number" not in out:
    sys.exit("dom-vs-duk: the reading page's script did not finish")
used = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
print(int(round(used * 1000)))
PY
}
with_times=()
without_times=()
duk_read_times=()
for _ in 1 2 3; do
  with_times+=("$(cpu_of reads.html)")
  without_times+=("$(cpu_of none.html)")
  duk_read_times+=("$(duk "$work/reads.js")")
done
with_ms=$(printf '%s\n' "${with_times[@]}" | best)
without_ms=$(printf '%s\n' "${without_times[@]}" | best)
duk_read_ms=$(printf '%s\n' "${duk_read_times[@]}" | best)
python3 -c "t, d = max($with_ms - $without_ms, 0), $duk_read_ms; print('reads tirel=%d duk=%d ratio=%.1f' % (t, d, t / max(d, 1)))"
