#!/usr/bin/env bash
# bench/gzip_vs_zcat.sh
# Decodes one 50 MB gzip body with zcat and through the reader chain, and prints the ratio.
# Usage: bench/gzip_vs_zcat.sh [BUILD_DIR]   (default build-dev; build bench_gzip_decoding first)
# Either side failing stops the script, and so does a decoded length other than zcat's.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
bench="$build/bench/bench_gzip_decoding"
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/body.txt" <<'PY'
import sys
x = 1
out = []
size = 0
while size < 50_000_000:
    x = (x * 1103515245 + 12345) & 0xFFFFFFFF
    w = "word%d%s" % (x % 5000, " " if x % 11 else "\n")
    out.append(w)
    size += len(w)
open(sys.argv[1], "w").write("".join(out))
PY
gzip -6 -c "$work/body.txt" > "$work/body.gz"
runs=5
start=$(date +%s.%N)
for _ in $(seq $runs); do zcat "$work/body.gz" > /dev/null || { echo "gzip_vs_zcat: zcat failed" >&2; exit 1; }; done
end=$(date +%s.%N)
zcat_ms=$(python3 -c "print(($end - $start) * 1000 / $runs)")
TIREL_BENCH_GZIP="$work/body.gz" "$bench" --benchmark_repetitions=$runs --benchmark_format=json \
  --benchmark_out="$work/out.json" --benchmark_out_format=json > /dev/null 2> "$work/err.txt" \
  || { echo "gzip_vs_zcat: $bench failed" >&2; cat "$work/err.txt" >&2; exit 1; }
zcat_bytes=$(zcat "$work/body.gz" | wc -c)
ours_ms=$(python3 - "$work/out.json" "$zcat_bytes" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
bad = [b for b in runs if b.get("error_occurred") or int(b.get("decoded_bytes", -1)) != int(sys.argv[2])]
if not runs or bad:
    got = bad[0].get("error_message") or "%d bytes" % int(bad[0].get("decoded_bytes", -1)) if bad else "no runs"
    print("gzip_vs_zcat: the reader chain decoded %s, zcat %s bytes" % (got, sys.argv[2]), file=sys.stderr)
    sys.exit(1)
print(sum(b["real_time"] for b in runs) / len(runs))
PY
)
python3 -c "print('zcat %.1f ms, reader chain %.1f ms, ratio %.2f' % ($zcat_ms, $ours_ms, $ours_ms / $zcat_ms))"
