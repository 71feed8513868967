#!/usr/bin/env bash
# bench/https-vs-curl.sh
# Downloads 10 MB from nginx over TLS 1.0 NULL-SHA with curl and with tirel-fetch on 127.0.0.1 and prints the ratio.
# Usage: bench/https-vs-curl.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# TIREL_BENCH_MB sets the size of the body in MB (default 10).
# Each side runs five times, alternating; the line is "null-sha curl=S tirel=S ratio=R" with
# the median seconds and R = curl / tirel (the goal is 0.5 or more). Then the same body from
# gnutls-serv (--httpdata) over RC4-SHA and 3DES-SHA, which curl's library no longer offers:
# "rc4-sha tirel=S mbps=M" and "3des-sha tirel=S mbps=M", the median of five and MB/s.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
megabytes="${TIREL_BENCH_MB:-10}"
fetch="$build/tools/tirel-fetch/tirel-fetch"
[ -x "$fetch" ] || { echo "build $fetch first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is missing (scripts/setup.sh installs it)" >&2; exit 2; }
command -v gnutls-serv > /dev/null || { echo "gnutls-serv is missing (scripts/setup.sh installs it)" >&2; exit 2; }
nginx="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$nginx" ] || { echo "nginx is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work="$(mktemp -d)"
pid=""
gnutls_pid=""
cleanup() {
  for p in $pid $gnutls_pid; do
    kill "$p" 2> /dev/null || true
    wait "$p" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root" "$work/home" "$work/tmp"
head -c "$((megabytes * 1000000))" /dev/urandom > "$work/root/body.bin"
openssl req -x509 -newkey rsa:1024 -nodes -subj /CN=localhost -days 2 -addext subjectAltName=DNS:localhost \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null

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
    types { application/octet-stream bin; }
    server {
        listen 127.0.0.1:$port ssl;
        ssl_certificate $work/cert.pem;
        ssl_certificate_key $work/key.pem;
        ssl_protocols TLSv1;
        ssl_ciphers NULL-SHA:@SECLEVEL=0;
        root $work/root;
    }
}
CONF
"$nginx" -p "$work/tmp" -c "$work/nginx.conf" &
pid=$!
curl_tls=(--tlsv1.0 --tls-max 1.0 --ciphers NULL-SHA:@SECLEVEL=0 -k)
for _ in $(seq 100); do
  curl -s -o /dev/null "${curl_tls[@]}" "https://localhost:$port/body.bin" --range 0-0 && break
  sleep 0.05
done

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out.log" || { echo "https-vs-curl: failed: $*" >&2; cat "$work/out.log" >&2; exit 1; }
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

address="https://localhost:$port/body.bin"
curl_times=()
tirel_times=()
for _ in 1 2 3 4 5; do
  curl_times+=("$(seconds curl -s -f "${curl_tls[@]}" -o "$work/out.curl" "$address")")
  # The certificate is accepted as an authority for the run: no question is asked.
  tirel_times+=("$(seconds "$fetch" --home "$work/home" --global "$work/none" --fixed "$work/none" \
    --suites 0002 --authority "$work/cert.pem" --timeout 3600 -o "$work/out.tirel" "$address")")
done
cmp "$work/out.curl" "$work/out.tirel" || { echo "the two bodies differ" >&2; ls -l "$work"/out.*; exit 1; }
python3 - "${curl_times[*]}" "${tirel_times[*]}" <<'PY'
import statistics
import sys
curl, tirel = [float(t) for t in sys.argv[1].split()], [float(t) for t in sys.argv[2].split()]
c, t = statistics.median(curl), statistics.median(tirel)
print("null-sha curl=%.3f tirel=%.3f ratio=%.2f" % (c, t, c / t))
PY

# RC4-SHA and 3DES-SHA from gnutls-serv, which serves the body with its own headers. It listens
# on every interface; the client connects to localhost (127.0.0.1) only.
gnutls_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
gnutls-serv --http -q -a --x509certfile="$work/cert.pem" --x509keyfile="$work/key.pem" -p "$gnutls_port" \
  --priority "NORMAL:+VERS-TLS1.0:+ARCFOUR-128:+3DES-CBC:+RSA:+SHA1:%COMPAT" --httpdata="$work/root/body.bin" \
  > "$work/tmp/gnutls.log" 2>&1 &
gnutls_pid=$!
for _ in $(seq 100); do
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $gnutls_port), 1)" 2> /dev/null && break
  sleep 0.05
done
for suite in rc4-sha:0005 3des-sha:000a; do
  name="${suite%%:*}"
  id="${suite##*:}"
  times=()
  for _ in 1 2 3 4 5; do
    rm -f "$work/out.tirel"
    times+=("$(seconds "$fetch" --home "$work/home" --global "$work/none" --fixed "$work/none" \
      --suites "$id" --authority "$work/cert.pem" --timeout 3600 -o "$work/out.tirel" "https://localhost:$gnutls_port/")")
    cmp "$work/root/body.bin" "$work/out.tirel" || { echo "$name: the body differs" >&2; exit 1; }
  done
  python3 - "$name" "$megabytes" "${times[*]}" <<'PY'
import statistics
import sys
name, megabytes, times = sys.argv[1], float(sys.argv[2]), [float(t) for t in sys.argv[3].split()]
t = statistics.median(times)
print("%s tirel=%.3f mbps=%.1f" % (name, t, megabytes / t))
PY
done
