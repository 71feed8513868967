#!/usr/bin/env bash
# scripts/bench-js.sh
# Runs every bench/ecmascript/*.js under tirel-js and duk, best of 3, checks that both print the same, and prints the ratios.
# Usage: scripts/bench-js.sh [BUILD_DIR]   (default build-release, configured and built here as a release build)
# Prints "NAME tirel=SECONDS duk=SECONDS ratio=DUK/TIREL" per script, then "geomean=R"; a ratio
# above 1 means tirel-js is the faster.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"

if ! command -v duk > /dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends duktape > /dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIREL_TESTS=OFF > /dev/null
fi
cmake --build "$build" --target tirel-js > /dev/null
tirel="$build/tools/tirel-js/tirel-js"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# best_time OUTFILE COMMAND...: the shortest wall-clock time of three runs, in seconds.
best_time() {
  local out="$1"
  shift
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" > "$out" 2>&1 || { echo "failed: $* (see $out)" >&2; cat "$out" >&2; exit 1; }
    end=$(date +%s.%N)
    best=$(python3 -c "b='$best'; t=$end-$start; print('%.3f' % (t if not b or t < float(b) else float(b)))")
  done
  echo "$best"
}

ratios=()
status=0
for script in bench/ecmascript/*.js; do
  name="$(basename "$script" .js)"
  t=$(best_time "$work/tirel.out" "$tirel" "$script")
  d=$(best_time "$work/duk.out" duk "$script")
  if ! cmp -s "$work/tirel.out" "$work/duk.out"; then
    echo "$name: the outputs differ" >&2
    diff "$work/tirel.out" "$work/duk.out" >&2 || true
    status=1
  fi
  ratio=$(python3 -c "print('%.2f' % ($d / max($t, 0.001)))")
  ratios+=("$ratio")
  echo "$name tirel=$t duk=$d ratio=$ratio"
done
python3 -c "
import math, sys
r = [float(x) for x in sys.argv[1:]]
print('geomean=%.2f' % math.exp(sum(math.log(max(x, 1e-9)) for x in r) / len(r)))" "${ratios[@]}"
exit $status
