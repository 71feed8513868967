#!/usr/bin/env bash
# bench/inline-images-vs-curl.sh
# A page of 500 distinct small PNGs from nginx on 127.0.0.1: tirel-window open PAGE wait (less an empty page's run) against curl --parallel fetching the same 501 addresses.
# Usage: bench/inline-images-vs-curl.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_IMAGES sets the number of images (default 500). Each side runs five times; the
# line is "images=N tirel=S curl=S ratio=R" with the best seconds of each and R = tirel / curl
# (the goal is at most 2.0).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
count="${TIREL_BENCH_IMAGES:-500}"
window="$build/tools/tirel-window/tirel-window"
[ -x "$window" ] || { echo "build $window first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is needed" >&2; exit 2; }
command -v nginx > /dev/null || [ -x /usr/sbin/nginx ] || { echo "nginx is needed" >&2; exit 2; }

work="$(mktemp -d)"
cleanup() {
  [ -n "${peer_pid:-}" ] && kill "$peer_pid" 2> /dev/null && wait "$peer_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/root"

# 500 distinct small PNGs (a 1 x 1 picture with its own colour each) and the page naming them.
python3 - "$work/root" "$count" <<'PY'
import struct, sys, zlib
root, count = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
page = ["<title>images</title>"]
for i in range(count):
    pixel = bytes([0, i & 255, (i >> 8) & 255, 7])
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(pixel)) + chunk(b"IEND", b"")
    open("%s/i%d.png" % (root, i), "wb").write(png)
    page.append("<img src=i%d.png>" % i)
open(root + "/page.html", "w").write("".join(page) + "\n")
open(root + "/empty.html", "w").write("<title>images</title>\n")
PY

mkfifo "$work/peer.in"
python3 tests/net/fixtures/nginx_peer.py "$work/root" 1000 < "$work/peer.in" > "$work/peer.log" &
peer_pid=$!
exec 4> "$work/peer.in"
for _ in $(seq 200); do
  grep -q '^PORT ' "$work/peer.log" 2> /dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^PORT //p' "$work/peer.log")
[ -n "$port" ] || { echo "nginx did not start" >&2; exit 1; }
base="http://127.0.0.1:$port"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out.log" 2> "$work/err.log"
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

# curl fetches the page and every image, eight at a time.
{
  echo "url = \"$base/page.html\""
  echo "output = \"$work/curl/page.html\""
  for i in $(seq 0 $((count - 1))); do
    echo "url = \"$base/i$i.png\""
    echo "output = \"$work/curl/i$i.png\""
  done
} > "$work/curl.conf"

options=(--home "$work/home" --global "$work/none" --fixed "$work/none" --timeout 3600)
tirel_times=()
empty_times=()
curl_times=()
for _ in 1 2 3 4 5; do
  rm -rf "$work/home" && mkdir -p "$work/home"
  empty_times+=("$(seconds "$window" "${options[@]}" open "$base/empty.html" wait)")
  rm -rf "$work/home" && mkdir -p "$work/home"
  tirel_times+=("$(seconds "$window" "${options[@]}" open "$base/page.html" wait inlines)")
  grep -q "^1 inlines $count done=$count" "$work/out.log" ||
    { echo "tirel-window did not load every image" >&2; tail -3 "$work/out.log" >&2; exit 1; }
  rm -rf "$work/curl" && mkdir -p "$work/curl"
  curl_times+=("$(seconds curl --silent --parallel --parallel-max 8 --config "$work/curl.conf")")
done
python3 - "$count" "${tirel_times[*]}" "${empty_times[*]}" "${curl_times[*]}" <<'PY'
import sys
count = sys.argv[1]
tirel, empty, curl = ([float(t) for t in arg.split()] for arg in sys.argv[2:5])
print("runs tirel=%s empty=%s curl=%s" % (tirel, empty, curl), file=sys.stderr)
t = max(0.0, min(tirel) - min(empty))
c = min(curl)
print("images=%s tirel=%.3f curl=%.3f ratio=%.2f" % (count, t, c, t / c if c > 0 else float("inf")))
PY
exec 4>&-
