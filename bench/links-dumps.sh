# bench/links-dumps.sh
# Shared steps of the scripts that time tirel-render --text against links -dump: the best of several runs, and the check that both dumps hold the same words.
# Sourced by render-vs-links.sh and table-vs-links.sh, which set NAME (the script's name for
# messages), TOOL (tirel-render) and RUNS first.

# The shortest of the runs' wall-clock times in seconds; a failing run stops the script.
best() {
  local best_time="" start end took
  for _ in $(seq "$RUNS"); do
    start=$(date +%s.%N)
    if ! "$@" > /dev/null 2>&1; then
      echo "$NAME: failed: $*" >&2
      exit 1
    fi
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best_time" ] || awk -v t="$took" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then
      best_time=$took
    fi
  done
  echo "$best_time"
}

# Dumps PAGE with both programs into DIR and stops the script when the words (runs of letters
# and digits) that one dump has and the other lacks, counted with repeats, pass 2 percent of
# the longer dump's words (PERCENT, when given, instead of 2). LABEL names the page in the message.
same_words() {
  local page=$1 dir=$2 label=$3 percent=${4:-2}
  "$TOOL" --text "$page" > "$dir/tirel.txt" 2> /dev/null || { echo "$NAME: failed: $TOOL --text $page" >&2; exit 1; }
  links -dump "$page" > "$dir/links.txt" 2> /dev/null || { echo "$NAME: failed: links -dump $page" >&2; exit 1; }
  python3 - "$NAME" "$label" "$dir/tirel.txt" "$dir/links.txt" "$percent" <<'PY'
import collections, re, sys
def words(path):
    return collections.Counter(re.findall(r"[A-Za-z0-9]+", open(path, encoding="utf-8", errors="replace").read()))
ours, theirs = words(sys.argv[3]), words(sys.argv[4])
apart = sum((ours - theirs).values()) + sum((theirs - ours).values())
longest = max(sum(ours.values()), sum(theirs.values()), 1)
if apart > longest * float(sys.argv[5]) / 100:
    sys.exit("%s: %s: the dumps differ in %d of %d words" % (sys.argv[1], sys.argv[2], apart, longest))
PY
}
