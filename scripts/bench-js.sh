#!/usr/bin/env bash
# scripts/bench-js.sh
# Runs every bench/ecmascript/*.js under tirel-js and duk, best of 3, checks that both print the same, and prints the ratios.
# Usage: scripts/bench-js.sh [BUILD_DIR]   (default build-release, configured and built here as a release build)
# Prints "NAME tirel=SECONDS duk=SECONDS ratio=DUK/TIREL tirel_kb=PEAK duk_kb=PEAK tirel_cpu=SECONDS
# duk_cpu=SECONDS cpu_ratio=DUK/TIREL" per script, then "geomean=R" and "cpu_geomean=R"; a ratio
# above 1 means tirel-js is the faster. Times are whole-process wall-clock seconds, CPU times user
# plus system seconds (steadier than wall-clock on a loaded machine), each the best of three runs;
# PEAK is the largest resident set of the three runs in kilobytes (/usr/bin/time -f %M).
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
tirel="$build/tools/tirel-js/tirel-js"
# TIREL_BENCH_NO_BUILD=1 (bench/run-all.sh sets it) times the tool as it is built.
if [ "${TIREL_BENCH_NO_BUILD:-}" = 1 ]; then
  [ -x "$tirel" ] || { echo "bench-js: no tirel-js at $tirel" >&2; exit 2; }
else
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIREL_TESTS=OFF > /dev/null
  fi
  cmake --build "$build" --target tirel-js > /dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# best_time OUTFILE COMMAND...: "SECONDS KILOBYTES CPU_SECONDS", the shortest wall-clock time of
# three runs, the largest peak resident set among them and the shortest user plus system time.
best_time() {
  local out="$1"
  shift
  local best="" peak=0 cpu=""
  for _ in 1 2 3; do
    local start end kb used
    start=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o "$out.kb" "$@" > "$out" 2>&1 || { echo "failed: $* (see $out)" >&2; cat "$out" >&2; exit 1; }
    end=$(date +%s.%N)
    read -r kb user system < <(tail -n 1 "$out.kb")
    if [ "$kb" -gt "$peak" ]; then
      peak=$kb
    fi
    best=$(python3 -c "b='$best'; t=$end-$start; print('%.3f' % (t if not b or t < float(b) else float(b)))")
    cpu=$(python3 -c "b='$cpu'; t=$user+$system; print('%.2f' % (t if not b or t < float(b) else float(b)))")
  done
  echo "$best $peak $cpu"
}

ratios=()
cpu_ratios=()
status=0
for script in bench/ecmascript/*.js; do
  name="$(basename "$script" .js)"
  read -r t tkb tcpu < <(best_time "$work/tirel.out" "$tirel" "$script")
  read -r d dkb dcpu < <(best_time "$work/duk.out" duk "$script")
  if ! cmp -s "$work/tirel.out" "$work/duk.out"; then
    echo "$name: the outputs differ" >&2
    diff "$work/tirel.out" "$work/duk.out" >&2 || true
    status=1
  fi
  ratio=$(python3 -c "print('%.2f' % ($d / max($t, 0.001)))")
  cpu_ratio=$(python3 -c "print('%.2f' % ($dcpu / max($tcpu, 0.01)))")
  ratios+=("$ratio")
  cpu_ratios+=("$cpu_ratio")
  echo "$name tirel=$t duk=$d ratio=$ratio tirel_kb=$tkb duk_kb=$dkb tirel_cpu=$tcpu duk_cpu=$dcpu cpu_ratio=$cpu_ratio"
done
geomean() {
  python3 -c "
import math, sys
r = [float(x) for x in sys.argv[2:]]
print('%s=%.2f' % (sys.argv[1], math.exp(sum(math.log(max(x, 1e-9)) for x in r) / len(r))))" "$@"
}
geomean geomean "${ratios[@]}"
geomean cpu_geomean "${cpu_ratios[@]}"
exit $status
