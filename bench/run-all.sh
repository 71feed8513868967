#!/usr/bin/env bash
# bench/run-all.sh
# Runs every benchmark of bench/ and scripts/bench-js.sh once against a built Release tree and prints one table row per benchmark for docs/benchmarks.md.
# Usage: bench/run-all.sh BUILD_DIR [NAME...]
# BUILD_DIR is a Release build (cmake -DCMAKE_BUILD_TYPE=Release); nothing is built. NAME picks
# rows by their benchmark name (bench_cookies, css-vs-tinycss2.sh, bench-js.sh...), default all.
# Each row is "| benchmark | peer | ratio or rate | build | date | machine load |": the build is
# the build type and the source commit (with "+changes" when the tree differs from it), the
# date the UTC time of the run, the load uptime's 1-minute figure when the row started. A
# benchmark that fails prints its row with FAILED and its message, and the script exits 1 at
# the end. The rows go to standard output, each benchmark's own output to BUILD_DIR/bench-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: bench/run-all.sh BUILD_DIR [NAME...]}"
shift
picked=("$@")
[ -f "$build/CMakeCache.txt" ] || { echo "run-all: $build is not a build folder" >&2; exit 2; }
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$type" = Release ] || echo "run-all: $build is a ${type:-default} build, not Release; the figures do not show what users get" >&2
build="$(cd "$build" && pwd)"
commit=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- . 2> /dev/null || commit="$commit+changes"
logs="$build/bench-logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
status=0

wanted() {
  [ ${#picked[@]} -eq 0 ] && return 0
  local name
  for name in "${picked[@]}"; do
    [ "$name" = "$1" ] && return 0
  done
  return 1
}

load() { cut -d' ' -f1 /proc/loadavg; }

# row NAME PEER RESULT LOAD: one table row.
row() {
  printf '| %s | %s | %s | %s, %s | %s | %s |\n' "$1" "$2" "$3" "$type" "$commit" "$(date -u '+%Y-%m-%d %H:%M')" "$4"
}

# A Google Benchmark program (NAME PEER PROGRAM [NOTE]): every case with its time and rate,
# after NOTE (the goal, where there is one); the layout programs add how
# the time per item grows with the size, bench_layout the device's text widths against the
# toolkit's, and bench_ssl_crypto each adaptor against the bare calls.
google() {
  local name="$1" peer="$2" program="$build/$3" note="${4:-}" at result
  wanted "$name" || return 0
  at=$(load)
  if [ ! -x "$program" ]; then
    row "$name" "$peer" "FAILED: $program is not built" "$at"
    status=1
    return 0
  fi
  if ! "$program" --benchmark_format=json > "$logs/$name.json" 2> "$logs/$name.err"; then
    row "$name" "$peer" "FAILED: exit status $? (see $logs/$name.err)" "$at"
    status=1
    return 0
  fi
  if ! result=$(python3 - "$logs/$name.json" <<'PY'
import json, re, sys
data = json.load(open(sys.argv[1]))["benchmarks"]
failed = [b for b in data if b.get("error_occurred")]
if failed:
    print("FAILED: " + "; ".join("%s: %s" % (b["name"], b.get("error_message", "")) for b in failed))
    sys.exit(1)

def rate(value, unit):
    for scale, prefix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= scale:
            return "%.3g %s%s/s" % (value / scale, prefix, unit)
    return "%s %s/s" % (number(value), unit)

def number(value):
    return "%.3g" % value if value < 1000 else "%.0f" % value

def duration(value, unit):
    # The time in the largest unit that keeps it at 1 or more.
    ns = value * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]
    for scale, name in ((1e9, "s"), (1e6, "ms"), (1e3, "us")):
        if ns >= scale:
            return "%s %s" % (number(ns / scale), name)
    return "%s ns" % number(ns)

parts = []
for b in data:
    # Complexity() adds a fitted curve and its RMS error, which carry no time of their own.
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "BigO" and "big_o" in b:
            parts.append("%s fitted as %s" % (b["run_name"], b["big_o"]))
        continue
    text = "%s %s" % (b["name"], duration(b["real_time"], b["time_unit"]))
    extra = []
    if "bytes_per_second" in b:
        extra.append("%s MiB/s" % number(b["bytes_per_second"] / 1048576))
    if "items_per_second" in b:
        extra.append(rate(b["items_per_second"], "items"))
    for key in ("cookies", "length", "elements", "rules", "entries", "screenfuls", "output_bytes"):
        if key in b:
            extra.append("%s=%g" % (key, b[key]))
    if extra:
        text += " (" + ", ".join(extra) + ")"
    parts.append(text)

# Time per item at the largest size over the smallest, per case whose first argument is a size.
families = {}
for b in data:
    m = re.match(r"([^/]+)/(\d+)(/.*)?$", b["name"])
    if m and "items_per_second" in b and int(m.group(2)) >= 100:
        families.setdefault((m.group(1), m.group(3) or ""), []).append((int(m.group(2)), 1 / b["items_per_second"]))
for (family, rest), sizes in families.items():
    if len(sizes) > 1:
        sizes.sort()
        parts.append("%s%s per-item time %d/%d: %.2f (linear: 1)" % (
            family, rest, sizes[-1][0], sizes[0][0], sizes[-1][1] / sizes[0][1]))

times = {b["name"]: b["real_time"] for b in data if "real_time" in b}
if "DeviceTextWidths" in times and "ToolkitTextWidths" in times:
    parts.append("device/toolkit time: %.2f" % (times["DeviceTextWidths"] / times["ToolkitTextWidths"]))
# An adaptor's speed as a share of the bare library calls it wraps (bench_ssl_crypto).
for name, value in times.items():
    if name.endswith("Adaptor") and name[:-7] + "Bare" in times:
        parts.append("%s bare/adaptor time: %.2f" % (name[:-7], times[name[:-7] + "Bare"] / value))
print("; ".join(parts))
PY
  ); then
    status=1
  fi
  row "$name" "$peer" "$note$result" "$at"
}

# A peer script: its output lines joined; a failure gives FAILED and its last message.
script() {
  local name="$1" peer="$2" note="$3" at result
  shift 3
  wanted "$name" || return 0
  at=$(load)
  if "$@" > "$logs/$name.out" 2> "$logs/$name.err"; then
    result=$(grep -v '^ *$' "$logs/$name.out" | sed 's/  */ /g' | paste -s -d';' | sed 's/;/; /g')
  else
    result="FAILED: $(grep -v '^ *$' "$logs/$name.err" | tail -n 1)"
    if grep -q -v '^ *$' "$logs/$name.out"; then
      result="$result; $(grep -v '^ *$' "$logs/$name.out" | sed 's/  */ /g' | paste -s -d';' | sed 's/;/; /g')"
    fi
    status=1
  fi
  row "$name" "$peer" "$note$result" "$at"
}

printf '| benchmark | peer | ratio or rate | build | date | machine load |\n'
printf '|---|---|---|---|---|---|\n'
# The Google Benchmark programs that a peer script drives are run by that script.
google bench_cookies "none" bench/bench_cookies
google bench_cache_stores "none" bench/bench_cache_stores
google bench_cache_index "none" bench/bench_cache_index
google bench_http_chunked "none" bench/bench_http_chunked
google bench_doc_tokenizers "none" bench/doc/bench_doc_tokenizers
google bench_doc_parse "none" bench/doc/bench_doc_parse
google bench_doc_cascade "none" bench/doc/bench_doc_cascade
google bench_layout "QFontMetrics::horizontalAdvance (in-process)" bench/layout/bench_layout
google bench_layout_style "none" bench/layout/bench_layout_style
google bench_margin_collapse "none" bench/layout/bench_margin_collapse
google bench_floats "none" bench/layout/bench_floats
google bench_layout_elements "none" bench/bench_layout_elements
google bench_text_layout "none" bench/bench_text_layout
google bench_ui_paging "none" bench/ui/bench_ui_paging
google bench_hotlist_file "none" bench/bench_hotlist_file "goal under 100 ms each: "
google bench_hotlist_views "none" bench/hotlist/bench_hotlist_views
google bench_ssl_crypto "bare libcrypto EVP calls (in-process)" bench/bench_ssl_crypto "goal bare/adaptor >= 0.9: "
google bench_pointer_moves "none" bench/bench_pointer_moves
google bench_ssl_records "bare libcrypto EVP cipher and HMAC calls (in-process)" bench/bench_ssl_records
google bench_forms "none" bench/bench_forms "goal linear in the controls and fields: "
google bench_replaced_content "none" bench/layout/bench_replaced_content "goal 100,000/10,000 time at most 12 (per-item time at most 1.2): "
google bench_hotlist_menus "none" bench/hotlist/bench_hotlist_menus

script charset-vs-iconv.sh "iconv(3) in the same process" "" bash bench/charset-vs-iconv.sh "$build"
script css-vs-tinycss2.sh "python3-tinycss2 (in its process)" "" bash bench/css-vs-tinycss2.sh "$build"
script gzip_vs_zcat.sh "zcat (process)" "" bash bench/gzip_vs_zcat.sh "$build"
script parse-vs-xmllint.sh "xmllint --html (process)" "" env TIREL_PARSE="$build/tools/tirel-parse/tirel-parse" bash bench/parse-vs-xmllint.sh
script xml-vs-expat.sh "python3 xml.parsers.expat (process)" "" env TIREL_PARSE="$build/tools/tirel-parse/tirel-parse" bash bench/xml-vs-expat.sh
script render-vs-links.sh "links -dump (process)" "goals page-ratio <= 1.0, ratio <= 1.5, one-line ratio <= 2.5, memory ratio <= 2: " env TIREL_RENDER="$build/tools/tirel-render/tirel-render" bash bench/render-vs-links.sh
script table-vs-links.sh "links -dump (process)" "" env TIREL_RENDER="$build/tools/tirel-render/tirel-render" bash bench/table-vs-links.sh
script listing-vs-ls.sh "ls -la; python3 html.escape (processes)" "" bash bench/listing-vs-ls.sh "$build"
script mime-vs-python.sh "python3 email (process)" "" bash bench/mime-vs-python.sh "$build"
script ftp_vs_curl.sh "curl ftp:// from pyftpdlib (process)" "" bash bench/ftp_vs_curl.sh "$build"
script window-vs-fetch.sh "tirel-fetch (process)" "" bash bench/window-vs-fetch.sh "$build"
script find-vs-grep.sh "grep -o" "" bash bench/find-vs-grep.sh "$build"
script dom-vs-duk.sh "duk (process)" "goal reads ratio <= 10: " bash bench/dom-vs-duk.sh "$build"
script fetch-vs-curl.sh "curl from nginx (process)" "goal ratio >= 0.9: " \
  bash bench/fetch-vs-curl.sh "$build"
script https-vs-curl.sh "curl --tlsv1.0 NULL-SHA from nginx (process)" "goal ratio >= 0.5: " bash bench/https-vs-curl.sh "$build"
script inline-images-vs-curl.sh "curl --parallel from nginx (process)" "goal ratio <= 2.0: " bash bench/inline-images-vs-curl.sh "$build"
script decode-vs-pil.sh "python3-pil Image.open().load() (in process)" "goal ratio <= 1.0 for baseline and image: " bash bench/decode-vs-pil.sh "$build"
script startup.sh "none" "" bash bench/startup.sh "$build/app/tirel"
# Each script's CPU-time ratio and its peak memory against duk's; the geometric means.
script bench-js.sh "duk (process)" "goal cpu_geomean >= 1.5, no script below 1.0: " \
  env TIREL_BENCH_NO_BUILD=1 bash -o pipefail -c 'bash scripts/bench-js.sh "$1" | python3 -c "
import re, sys
for line in sys.stdin:
    f = dict(re.findall(r\"(\\w+)=([0-9.]+)\", line))
    if \"tirel_kb\" in f:
        print(\"%s %s (memory %.2fx)\" % (line.split()[0], f[\"cpu_ratio\"], float(f[\"tirel_kb\"]) / float(f[\"duk_kb\"])))
    else:
        print(line.strip())
"' bench-js "$build"
# Bytes per plain object, the 10,000,000-link chain and the object-heavy scripts' peaks against duk's.
script js-memory.sh "duk (process)" "goal peak <= duk on the object-heavy scripts: " bash bench/js-memory.sh "$build"
exit $status
