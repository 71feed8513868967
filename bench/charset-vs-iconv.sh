#!/usr/bin/env bash
# bench/charset-vs-iconv.sh
# Converts one large UTF-8 file with the UTF-8 converter and with iconv(3) to Latin-1//TRANSLIT, both in one benchmark process, and prints the ratio.
# Usage: bench/charset-vs-iconv.sh [BUILD_DIR]   (default build-dev; build bench_doc_charset first)
# The benchmark checks before timing that the converter's text is iconv's (the euro sign aside,
# which the program keeps at 0x80 where iconv writes "EUR"), and fails when it is not. The
# windows-1252 converter is timed too, as a rate. The last line is
# "utf8-to-latin1 tirel=MS iconv3=MS ratio=R" with the median milliseconds and R = tirel / iconv
# (below 1 means the converter is the faster).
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
TIREL_BENCH_UTF8="$work/text.txt" "$bench" --benchmark_repetitions=$runs --benchmark_format=json \
    > "$work/out.json" 2> "$work/err.txt" || { echo "charset-vs-iconv: $bench failed" >&2; cat "$work/err.txt" >&2; exit 1; }
python3 - "$work/out.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
failed = [b for b in data["benchmarks"] if b.get("error_occurred")]
for b in failed:
    print("charset-vs-iconv: %s: %s" % (b["name"], b.get("error_message", "failed")), file=sys.stderr)
if failed:
    sys.exit(1)
median = {b["run_name"]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
for name, ms in median.items():
    print("%s: %.1f ms" % (name, ms))
ours, theirs = median["BM_Utf8ToLatin1"], median["BM_Utf8ThroughIconv3"]
print("utf8-to-latin1 tirel=%.1fms iconv3=%.1fms ratio=%.2f" % (ours, theirs, ours / theirs))
PY
