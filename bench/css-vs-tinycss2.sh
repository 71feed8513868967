#!/usr/bin/env bash
# bench/css-vs-tinycss2.sh
# Parses one generated 300 KB style sheet into rules and declarations with the sheet parser (whole and in 32766-byte pieces) and with python3-tinycss2, in one run, and prints the ratios.
# Usage: bench/css-vs-tinycss2.sh [BUILD_DIR]   (default build-dev; build bench_doc_sheet first)
# tinycss2 parses the rules, then each rule's declarations, in one python3 process, timed in
# that process as the sheet parser is timed in its own; both medians of five. Both sides must
# find the same number of rules (one per selector of a rule, as the sheet parser files them),
# and the pieces must give the rules of the whole sheet. Lines: "css-300KB PIECES tirel=MS
# tinycss2=MS ratio=R" with R = tirel / tinycss2 (below 1 means the sheet parser is the faster).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
bench="$build/bench/doc/bench_doc_sheet"
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 2; }
# The Debian package (scripts/setup.sh installs it) is there for the system's Python.
py=/usr/bin/python3
"$py" -c 'import tinycss2' 2> /dev/null || { echo "css-vs-tinycss2: python3-tinycss2 is missing (scripts/setup.sh installs it)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/sheet.css" <<'PY'
import sys
parts = []
size = 0
i = 0
while size < 300_000:
    part = ("div.c%d > p a:hover, #i%d { color: #123456; margin: 1px 2em 3%% 4px; "
            "font: bold 12px/1.5 \"Helvetica\", sans-serif; background: url(img%d.png) no-repeat 10px 20px; "
            "border-left: 1px solid red }\n" % (i % 97, i, i))
    if i % 100 == 0:
        part += "@media print { p { color: black } }\n/* a comment */\n"
    parts.append(part)
    size += len(part)
    i += 1
open(sys.argv[1], "w").write("".join(parts))
PY
runs=5
"$py" - "$work/sheet.css" "$runs" > "$work/python.txt" <<'PY'
import sys, time, tinycss2

def selectors(prelude):
    # The selectors of a rule's prelude: its top-level commas plus one.
    return 1 + sum(1 for t in prelude if t.type == "literal" and t.value == ",")

def parse(text):
    rules = 0
    for rule in tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True):
        if rule.type == "qualified-rule":
            tinycss2.parse_declaration_list(rule.content, skip_comments=True, skip_whitespace=True)
            rules += selectors(rule.prelude)
        elif rule.type == "at-rule" and rule.content:
            for inner in tinycss2.parse_rule_list(rule.content, skip_comments=True, skip_whitespace=True):
                if inner.type == "qualified-rule":
                    tinycss2.parse_declaration_list(inner.content, skip_comments=True, skip_whitespace=True)
                    rules += selectors(inner.prelude)
    return rules

text = open(sys.argv[1]).read()
times = []
for _ in range(int(sys.argv[2])):
    start = time.perf_counter()
    rules = parse(text)
    times.append((time.perf_counter() - start) * 1000)
times.sort()
print(times[len(times) // 2], rules)
PY
TIREL_BENCH_CSS="$work/sheet.css" "$bench" --benchmark_repetitions=$runs --benchmark_format=json \
    > "$work/out.json" 2> "$work/err.txt" || { echo "css-vs-tinycss2: $bench failed" >&2; cat "$work/err.txt" >&2; exit 1; }
python3 - "$work/out.json" "$work/python.txt" "$work/sheet.css" <<'PY'
import json, os, sys
data = json.load(open(sys.argv[1]))
python_ms, python_rules = open(sys.argv[2]).read().split()
python_ms, python_rules = float(python_ms), int(python_rules)
kb = os.path.getsize(sys.argv[3]) / 1000
failed = [b for b in data["benchmarks"] if b.get("error_occurred")]
for b in failed:
    print("css-vs-tinycss2: %s: %s" % (b["name"], b.get("error_message", "failed")), file=sys.stderr)
if failed:
    sys.exit(1)
status = 0
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    pieces = "whole" if b["run_name"].endswith("piece:0") else "pieces-" + b["run_name"].rsplit(":", 1)[1]
    rules = int(b["rules"])
    if rules != python_rules:
        print("css-vs-tinycss2: %s: the sheet parser filed %d rules, tinycss2 found %d" % (pieces, rules, python_rules),
              file=sys.stderr)
        status = 1
    ms = b["real_time"]
    print("css-%dKB %s tirel=%.2fms tinycss2=%.2fms ratio=%.3f rules=%d" % (kb, pieces, ms, python_ms, ms / python_ms, rules))
sys.exit(status)
PY
