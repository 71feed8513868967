#!/usr/bin/env bash
# bench/ftp_vs_curl.sh
# Fetches one 100 MB file from pyftpdlib with curl and with tirel-fetch in one run, and prints the ratio.
# Usage: bench/ftp_vs_curl.sh [BUILD_DIR]   (default build-dev; build tirel-fetch first)
# Either tool failing stops the script, and so does a copy that differs from the file served.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
fetch="$build/tools/tirel-fetch/tirel-fetch"
[ -x "$fetch" ] || fetch="$build/tools/tirel-fetch"
[ -x "$fetch" ] || { echo "build tirel-fetch in $build first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is not installed" >&2; exit 2; }
python3=/usr/bin/python3
work="$(mktemp -d)"
peer_pid=""
cleanup() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/tree/pub"
head -c 100000000 /dev/urandom > "$work/tree/pub/big.bin"
chmod -R a+rX "$work/tree"

# The peer runs until its standard input closes: a FIFO held open by this script.
mkfifo "$work/stdin"
"$python3" tests/net/fixtures/pyftpd_peer.py "$work/tree" bench bench < "$work/stdin" > "$work/peer.log" 2> "$work/peer.err" &
peer_pid=$!
exec 3> "$work/stdin"
for _ in $(seq 100); do
  grep -q '^PORT ' "$work/peer.log" 2> /dev/null && break
  sleep 0.05
done
port=$(sed -n 's/^PORT //p' "$work/peer.log" | head -1)
[ -n "$port" ] || { echo "pyftpdlib did not start" >&2; exit 1; }
address="ftp://127.0.0.1:$port/pub/big.bin"

runs=3
best() { sort -n | head -1; }
curl_ms=$(for _ in $(seq $runs); do
  start=$(date +%s%N)
  curl -s -S -o "$work/curl.out" "$address" || { echo "ftp_vs_curl: curl failed" >&2; exit 1; }
  echo $((($(date +%s%N) - start) / 1000000))
done | best)
ours_ms=$(for _ in $(seq $runs); do
  start=$(date +%s%N)
  "$fetch" -o "$work/ours.out" "$address" > /dev/null || { echo "ftp_vs_curl: tirel-fetch failed" >&2; exit 1; }
  echo $((($(date +%s%N) - start) / 1000000))
done | best)
cmp -s "$work/curl.out" "$work/tree/pub/big.bin" || { echo "curl's copy differs" >&2; exit 1; }
cmp -s "$work/ours.out" "$work/tree/pub/big.bin" || { echo "tirel-fetch's copy differs" >&2; exit 1; }
exec 3>&-
python3 -c "print('RETR 100 MB: curl %d ms, tirel-fetch %d ms, ratio %.2f' % ($curl_ms, $ours_ms, $ours_ms / $curl_ms))"
