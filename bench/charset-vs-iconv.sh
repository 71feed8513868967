#!/usr/bin/env bash
# bench/charset-vs-iconv.sh
# Converts one large UTF-8 file with the UTF-8 converter and with iconv(1) to latin1//TRANSLIT,
# side by side as a speed reference, and times the windows-1252 converter too.
# Usage: bench/charset-vs-iconv.sh [BUILD_DIR]   (default build-dev; build bench_doc_charset first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
bench="$build/bench/doc/bench_doc_charset"
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/text.txt" <<'PY'
import sys
line = "Gr\u00fc\u00dfe aus K\u00f6ln \u20ac 12, <b>caf\u00e9</b> na\u00efve text\n"
open(sys.argv[1], "w", encoding="utf-8").write(line * (8_000_000 // len(line.encode())))
PY
runs=5
start=$(date +%s.%N)
for _ in $(seq $runs); do iconv -f utf-8 -t latin1//TRANSLIT "$work/text.txt" > /dev/null; done
end=$(date +%s.%N)
iconv_ms=$(python3 -c "print(($end - $start) * 1000 / $runs)")
TIREL_BENCH_UTF8="$work/text.txt" "$bench" --benchmark_repetitions=$runs --benchmark_format=json \
    > "$work/out.json"
python3 - "$work/out.json" "$iconv_ms" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
iconv_ms = float(sys.argv[2])
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    ms = b["real_time"]
    if "Utf8" in name:
        print("%s: %.1f ms, iconv(1) %.1f ms, ratio %.2f" % (name, ms, iconv_ms, ms / iconv_ms))
    else:
        print("%s: %.1f ms" % (name, ms))
PY
