#!/usr/bin/env bash
# scripts/bench-js.sh
# Runs every bench/ecmascript/*.js under tirel-js and duk, best of 3, checks that both print the same, and prints the ratios.
# Usage: scripts/bench-js.sh [BUILD_DIR]   (default build-release, configured and built here as a release build)
# Prints "NAME tirel=SECONDS duk=SECONDS ratio=DUK/TIREL tirel_kb=PEAK duk_kb=PEAK" per script, then
# "geomean=R"; a ratio above 1 means tirel-js is the faster. Times are whole-process wall-clock
# seconds; PEAK is the largest resident set of the three runs in kilobytes (/usr/bin/time -f %M).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if ! command -v duk > /dev/null; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends duktape > /dev/null
fi
if [ ! -x /usr/bin/time ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends time > /dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIREL_TESTS=OFF > /dev/null
fi
cmake --build "$build" --target tirel-js > /dev/null
tirel="$build/tools/tirel-js/tirel-js"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# best_time OUTFILE COMMAND...: "SECONDS KILOBYTES", the shortest wall-clock time of three runs and
# the largest peak resident set among them.
best_time() {
  local out="$1"
  shift
  local best="" peak=0
  for _ in 1 2 3; do
    local start end kb
    start=$(date +%s.%N)
    /usr/bin/time -f %M -o "$out.kb" "$@" > "$out" 2>&1 || { echo "failed: $* (see $out)" >&2; cat "$out" >&2; exit 1; }
    end=$(date +%s.%N)
    kb=$(tail -n 1 "$out.kb")
    if [ "$kb" -gt "$peak" ]; then
      peak=$kb
    fi
    best=$(python3 -c "b='$best'; t=$end-$start; print('%.3f' % (t if not b or t < float(b) else float(b)))")
  done
  echo "$best $peak"
}

ratios=()
status=0
for script in bench/ecmascript/*.js; do
  name="$(basename "$script" .js)"
  read -r t tkb < <(best_time "$work/tirel.out" "$tirel" "$script")
  read -r d dkb < <(best_time "$work/duk.out" duk "$script")
  if ! cmp -s "$work/tirel.out" "$work/duk.out"; then
    echo "$name: the outputs differ" >&2
    diff "$work/tirel.out" "$work/duk.out" >&2 || true
    status=1
  fi
  ratio=$(python3 -c "print('%.2f' % ($d / max($t, 0.001)))")
  ratios+=("$ratio")
  echo "$name tirel=$t duk=$d ratio=$ratio tirel_kb=$tkb duk_kb=$dkb"
done
python3 -c "
import math, sys
r = [float(x) for x in sys.argv[1:]]
print('geomean=%.2f' % math.exp(sum(math.log(max(x, 1e-9)) for x in r) / len(r)))" "${ratios[@]}"
exit $status
