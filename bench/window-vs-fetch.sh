#!/usr/bin/env bash
# bench/window-vs-fetch.sh
# Loads a 10 MB page from a python3 peer on 127.0.0.1 with tirel-fetch -o and with tirel-window open ... wait, and prints the ratio.
# Usage: bench/window-vs-fetch.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_MB sets the size of the page in MB (default 10).
# Each tool runs five times, alternating; the line is "page fetch=S window=S ratio=R" with the
# median seconds and R = fetch / window: the share of the window's time that is the download
# itself, the rest being the feeding of the data into the parse tree and the parsing.
# Either tool failing stops the script, and so do a fetched page of another size than the one
# served and a window that does not report its page finished.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
megabytes="${TIREL_BENCH_MB:-10}"
fetch="$build/tools/tirel-fetch/tirel-fetch"
window="$build/tools/tirel-window/tirel-window"
for tool in "$fetch" "$window"; do
  [ -x "$tool" ] || { echo "build $tool first" >&2; exit 2; }
done

work="$(mktemp -d)"
# The peer may have ended already, or ends by the signal: neither is the benchmark's failure.
cleanup() {
  if [ -n "${peer_pid:-}" ]; then
    kill "$peer_pid" 2> /dev/null || true
    wait "$peer_pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/pages"

# The peer ends when its standard input closes: keep a pipe open to it.
mkfifo "$work/peer.in"
python3 tests/net/fixtures/page_peer.py "$work/pages" < "$work/peer.in" > "$work/peer.log" &
peer_pid=$!
exec 4> "$work/peer.in"
for _ in $(seq 100); do
  grep -q '^PORT ' "$work/peer.log" 2> /dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^PORT //p' "$work/peer.log")
[ -n "$port" ] || { echo "the page peer did not start" >&2; exit 1; }
address="http://127.0.0.1:$port/big/$((megabytes * 1000000))"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out.log" || { echo "window-vs-fetch: failed: $*" >&2; cat "$work/out.log" >&2; exit 1; }
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

options=(--home "$work/home" --global "$work/none" --fixed "$work/none" --timeout 3600)
fetch_times=()
window_times=()
for _ in 1 2 3 4 5; do
  fetch_times+=("$(seconds "$fetch" "${options[@]}" -o "$work/out.page" "$address")")
  size=$(stat -c %s "$work/out.page")
  [ "$size" -eq $((megabytes * 1000000)) ] || { echo "window-vs-fetch: tirel-fetch saved $size bytes, not $((megabytes * 1000000))" >&2; exit 1; }
  window_times+=("$(seconds "$window" "${options[@]}" open "$address" wait)")
  grep -q '^1 idle' "$work/out.log" || { echo "tirel-window did not finish the page" >&2; cat "$work/out.log" >&2; exit 1; }
done
python3 - "${fetch_times[*]}" "${window_times[*]}" <<'PY'
import statistics
import sys
fetch, window = [float(t) for t in sys.argv[1].split()], [float(t) for t in sys.argv[2].split()]
f, w = statistics.median(fetch), statistics.median(window)
print("page fetch=%.3f window=%.3f ratio=%.2f" % (f, w, f / w))
PY
exec 4>&-
