#!/usr/bin/env bash
# bench/dom-vs-duk.sh
# A page whose script writes 10,000 table rows in tirel-window beside duk building the same texts; prints the ratio.
# Usage: bench/dom-vs-duk.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_ROWS sets the number of rows (default 10000).
# Each side is timed by its own script (the time from before its first row to after its last):
# the line is "write tirel=MS duk=MS ratio=R" with the best of three runs and R = tirel / duk.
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
