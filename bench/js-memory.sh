#!/usr/bin/env bash
# bench/js-memory.sh
# Memory of the script engine against duk: bytes per plain object with 0, 2 and 8 properties, the peak of a 10,000,000-link chain built and dropped, and the peaks of the object-heavy bench scripts.
# Usage: bench/js-memory.sh [BUILD_DIR]   (default build-release; the build must hold tirel-js and tirel-js-shared)
# tirel-js links the C++ runtime statically, tirel-js-shared loads it as the browser does; both are
# reported. Peaks are the largest resident set of one run in kilobytes (/usr/bin/time -f %M).
# Bytes per object are the growth of the peak from 100,000 to 300,000 objects kept in an array,
# divided by 200,000 (so each figure includes the object's array element).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
static_js="$build/tools/tirel-js/tirel-js"
shared_js="$build/tools/tirel-js/tirel-js-shared"
for tool in "$static_js" "$shared_js"; do
  [ -x "$tool" ] || { echo "js-memory: no $tool (cmake --build $build --target tirel-js tirel-js-shared)" >&2; exit 2; }
done
command -v duk > /dev/null || { echo "js-memory: no duk (scripts/setup.sh installs duktape)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# peak SCRIPT COMMAND...: the peak resident set in kilobytes; the run must succeed.
peak() {
  local script="$1"
  shift
  /usr/bin/time -f "%M" -o "$work/kb" "$@" "$script" > "$work/out" 2>&1 || { echo "failed: $* $script" >&2; cat "$work/out" >&2; exit 1; }
  tail -n 1 "$work/kb"
}

# objects_script PROPERTIES COUNT: keeps COUNT objects of PROPERTIES properties each in an array.
objects_script() {
  local puts="" i
  for i in $(seq 1 "$1"); do
    puts="$puts o.p$i = i;"
  done
  printf 'var all = [];\nfor (var i = 0; i < %s; i++) { var o = {};%s all[i] = o; }\nprint(all.length);\n' "$2" "$puts"
}

line="objects:"
for props in 0 2 8; do
  objects_script "$props" 100000 > "$work/small.js"
  objects_script "$props" 300000 > "$work/large.js"
  for tool in tirel duk; do
    if [ "$tool" = tirel ]; then command=("$static_js"); else command=(duk); fi
    small=$(peak "$work/small.js" "${command[@]}")
    large=$(peak "$work/large.js" "${command[@]}")
    bytes=$(( (large - small) * 1024 / 200000 ))
    line="$line ${tool}_${props}=${bytes}B"
  done
done
echo "$line"

cat > "$work/chain.js" << 'SCRIPT'
var head = null;
for (var i = 0; i < 10000000; i++)
    head = {next: head, value: i};
var n = 0;
for (var p = head; p != null && n < 10; p = p.next)
    n++;
head = null;
var again = {next: null, value: n};
print(again.value);
SCRIPT
echo "chain10M: tirel_kb=$(peak "$work/chain.js" "$static_js") tirel_shared_kb=$(peak "$work/chain.js" "$shared_js") duk_kb=$(peak "$work/chain.js" duk)"

for name in constraints lists raytrace closures many_properties scheduler regexp_text; do
  script="bench/ecmascript/$name.js"
  t=$(peak "$script" "$static_js")
  s=$(peak "$script" "$shared_js")
  d=$(peak "$script" duk)
  echo "$name tirel_kb=$t tirel_shared_kb=$s duk_kb=$d ratio=$(python3 -c "print('%.2f' % ($t / $d))") shared_ratio=$(python3 -c "print('%.2f' % ($s / $d))")"
done
