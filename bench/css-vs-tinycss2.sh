#!/usr/bin/env bash
# bench/css-vs-tinycss2.sh
# Parses one large style sheet into rules and declarations with the sheet parser and with
# python3-tinycss2 (rules, then each rule's declarations), side by side as a speed reference.
# Usage: bench/css-vs-tinycss2.sh [BUILD_DIR]   (default build-dev; build bench_doc_sheet first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
bench="$build/bench/doc/bench_doc_sheet"
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
# The Debian package installs for the system's Python.
py=/usr/bin/python3
if ! "$py" -c 'import tinycss2' 2>/dev/null; then
  # The reference is needed by this script only, so it installs it itself.
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends python3-tinycss2 >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/sheet.css" <<'PY'
import sys
parts = []
for i in range(20000):
    parts.append("div.c%d > p a:hover, #i%d { color: #123456; margin: 1px 2em 3%% 4px; "
                 "font: bold 12px/1.5 \"Helvetica\", sans-serif; background: url(img%d.png) no-repeat 10px 20px; "
                 "border-left: 1px solid red }\n" % (i % 97, i, i))
    if i % 100 == 0:
        parts.append("@media print { p { color: black } }\n/* a comment */\n")
open(sys.argv[1], "w").write("".join(parts))
PY
runs=5
python_ms=$("$py" - "$work/sheet.css" "$runs" <<'PY'
import sys, time, tinycss2
text = open(sys.argv[1]).read()
runs = int(sys.argv[2])
best = []
for _ in range(runs):
    start = time.perf_counter()
    rules = tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True)
    for rule in rules:
        if rule.type == "qualified-rule":
            tinycss2.parse_declaration_list(rule.content, skip_comments=True, skip_whitespace=True)
        elif rule.type == "at-rule" and rule.content:
            for inner in tinycss2.parse_rule_list(rule.content, skip_comments=True, skip_whitespace=True):
                if inner.type == "qualified-rule":
                    tinycss2.parse_declaration_list(inner.content)
    best.append((time.perf_counter() - start) * 1000)
best.sort()
print(best[len(best) // 2])
PY
)
TIREL_BENCH_CSS="$work/sheet.css" "$bench" --benchmark_repetitions=$runs --benchmark_format=json > "$work/out.json"
python3 - "$work/out.json" "$python_ms" "$work/sheet.css" <<'PY'
import json, os, sys
data = json.load(open(sys.argv[1]))
python_ms = float(sys.argv[2])
size = os.path.getsize(sys.argv[3]) / 1e6
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ms = b["real_time"]
        print("%.1f MB sheet: sheet parser %.1f ms, tinycss2 %.1f ms, ratio %.3f" % (size, ms, python_ms, ms / python_ms))
PY
