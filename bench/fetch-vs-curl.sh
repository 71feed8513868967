#!/usr/bin/env bash
# bench/fetch-vs-curl.sh
# Downloads 100 MB from nginx on 127.0.0.1 with curl and with tirel-fetch, plain, chunked and gzip-coded, and prints the ratios.
# Usage: bench/fetch-vs-curl.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_MB sets the size of the body in MB (default 100).
# Each way runs five times, curl and tirel-fetch alternating; the lines are
# "WAY curl=S tirel=S ratio=R" with the median seconds and R = curl / tirel (1 is as fast as curl).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
megabytes="${TIREL_BENCH_MB:-100}"
fetch="$build/tools/tirel-fetch/tirel-fetch"
[ -x "$fetch" ] || { echo "build $fetch first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is missing (scripts/setup.sh installs it)" >&2; exit 2; }
nginx="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$nginx" ] || { echo "nginx is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root/plain" "$work/root/chunked" "$work/root/gzip" "$work/home" "$work/tmp"

# 100 MB of text lines that compress about as well as a page does.
python3 - "$work/root/plain/body.txt" "$megabytes" <<'PY'
import sys
x = 1
size = 0
target = int(sys.argv[2]) * 1_000_000
with open(sys.argv[1], "w") as out:
    parts = []
    while size < target:
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        w = "word%d%s" % (x % 5000, " " if x % 11 else "\n")
        parts.append(w)
        size += len(w)
        if len(parts) >= 100000:
            out.write("".join(parts))
            parts = []
    out.write("".join(parts))
PY
cp "$work/root/plain/body.txt" "$work/root/chunked/body.txt"
cp "$work/root/plain/body.txt" "$work/root/gzip/body.txt"
gzip -6 -k "$work/root/gzip/body.txt"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
error_log $work/tmp/error.log;
pid $work/tmp/nginx.pid;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    types { text/plain txt; }
    server {
        listen 127.0.0.1:$port;
        root $work/root;
        location /plain/ { sendfile on; }
        location /chunked/ { ssi on; ssi_types *; }
        location /gzip/ { gzip_static on; }
    }
}
CONF
"$nginx" -p "$work/tmp" -c "$work/nginx.conf" &
pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/plain/body.txt" --range 0-0 && break
  sleep 0.05
done

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out.log" || { echo "fetch-vs-curl: failed: $*" >&2; cat "$work/out.log" >&2; exit 1; }
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

for way in plain chunked gzip; do
  address="http://127.0.0.1:$port/$way/body.txt"
  compressed=()
  [ "$way" = gzip ] && compressed=(--compressed)
  curl_times=()
  tirel_times=()
  for _ in 1 2 3 4 5; do
    curl_times+=("$(seconds curl -s -f "${compressed[@]}" -o "$work/out.curl" "$address")")
    tirel_times+=("$(seconds "$fetch" --home "$work/home" --global "$work/none" --fixed "$work/none" \
      --timeout 3600 -o "$work/out.tirel" "$address")")
  done
  cmp "$work/out.curl" "$work/out.tirel" || { echo "$way: the two bodies differ" >&2; ls -l "$work"/out.*; exit 1; }
  python3 - "$way" "${curl_times[*]}" "${tirel_times[*]}" <<'PY'
import statistics
import sys
way, curl, tirel = sys.argv[1], [float(t) for t in sys.argv[2].split()], [float(t) for t in sys.argv[3].split()]
c, t = statistics.median(curl), statistics.median(tirel)
print("%s curl=%.3f tirel=%.3f ratio=%.2f" % (way, c, t, c / t))
PY
done
