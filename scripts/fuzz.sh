#!/usr/bin/env bash
# scripts/fuzz.sh
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 60).
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Targets run side by side, as many at a time as there are cores. New corpus entries go to
# build-fuzz/corpus/NAME (the seeds in fuzz/corpus/NAME are only read); a crash, leak or
# timeout input is written to build-fuzz/crashes/NAME/. Prints one line per target:
#   NAME runs=N cov=C crashes=K
# To keep a fault fixed, reduce its input and commit it under fuzz/crashes/NAME/: the normal
# test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds=60
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIREL_FUZZ=ON -DTIREL_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^tirel_add_fuzzer(\([a-z_0-9]*\).*/\1/p' fuzz/CMakeLists.txt)
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# The system libraries' own leaks (fontconfig under Qt's fonts) are not ours to report.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

run_target() {
  local name=$1
  local binary="build-fuzz/fuzz/$name"
  if [ ! -x "$binary" ]; then
    echo "$name runs=0 cov=0 crashes=0 (no such target)"
    return
  fi
  local corpus="build-fuzz/corpus/$name" crashes="build-fuzz/crashes/$name" log="build-fuzz/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  # The first corpus folder receives new entries; the seeds beside it are only read.
  "$binary" "$corpus" "fuzz/corpus/$name" "${dict[@]}" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
    >"$log" 2>&1 || true
  local runs cov found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || true)
  found=$(find "$crashes" -type f | wc -l)
  echo "$name runs=${runs:-0} cov=${cov:-0} crashes=$found"
}

jobs=$(nproc)
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$name" &
done
wait
