#!/usr/bin/env bash
# bench/startup.sh
# Median time from launching tirel to its "running" step, with empty and with 400-key preferences.
#
# Usage: bash bench/startup.sh [PROGRAM] [RUNS]
# PROGRAM defaults to build/app/tirel (bash scripts/build.sh makes it), RUNS to 15. Each run
# gets a fresh home folder; the time is taken when the start-up trace gains its "running" line.
# A run fails the script when the program ends before "running" or does not exit 0 on SIGTERM,
# and a 400-key run when the preferences it writes at exit no longer hold the 400 keys.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/app/tirel}"
runs="${2:-15}"
if [ ! -x "$program" ]; then
  echo "startup.sh: no program at $program (build it first: bash scripts/build.sh)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Fills HOME/.tirel/tirel.ini with 400 keys spread over 20 sections.
write_prefs() {
  mkdir -p "$1/.tirel"
  {
    for section in $(seq 1 20); do
      printf '\n[Bench Section %d]\n' "$section"
      for key in $(seq 1 20); do
        printf 'Key %d=value %d of section %d\n' "$key" "$key" "$section"
      done
    done
  } > "$1/.tirel/tirel.ini"
}

# Prints the milliseconds from launch to "running" of one run.
one_run() {
  local home="$1" trace="$1/trace"
  local start end pid
  start=$(date +%s%N)
  HOME="$home" TMPDIR="$home" XDG_RUNTIME_DIR="$home" TIREL_TRACE="$trace" QT_QPA_PLATFORM=offscreen \
    "$program" > /dev/null 2>&1 &
  pid=$!
  until grep -qx running "$trace" 2> /dev/null; do
    if ! kill -0 "$pid" 2> /dev/null; then
      echo "startup.sh: the program ended before running" >&2
      exit 1
    fi
    sleep 0.002
  done
  end=$(date +%s%N)
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "startup.sh: the program exited $status after SIGTERM (home $home)" >&2
    exit 1
  fi
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for kind in empty 400-keys; do
  times=()
  for i in $(seq 1 "$runs"); do
    home="$scratch/$kind-$i"
    mkdir -p "$home"
    chmod 700 "$home"
    if [ "$kind" = 400-keys ]; then
      write_prefs "$home"
    fi
    times+=("$(one_run "$home")")
    if [ "$kind" = 400-keys ]; then
      kept=$(grep -c '^Key [0-9]*=value ' "$home/.tirel/tirel.ini" || true)
      [ "$kept" -eq 400 ] || { echo "startup.sh: the preferences hold $kept of the 400 keys after exit" >&2; exit 1; }
    fi
  done
  printf '%-9s median %s ms to running over %s runs\n' "$kind" "$(printf '%s\n' "${times[@]}" | median)" "$runs"
done
