#!/usr/bin/env bash
# bench/decode-vs-pil.sh
# Image decoding against python3-pil: a 24-megapixel baseline and progressive JPEG and a 12-megapixel PNG, each decoded by tirel-render --decode and by PIL.
# Usage: bench/decode-vs-pil.sh [BUILD_DIR]   (default build-dev; a Release build measures what users get)
# Each file is decoded five times by `tirel-render --decode FILE --chunks 65536 --no-crc` (a
# process, timed from outside) and by PIL's Image.open(F).load() (timed inside one python
# process); the lines are "NAME tirel=S pil=S ratio=R" with the best seconds of each and
# R = tirel / pil. The goal is at most 1.0 for the baseline JPEG and the PNG; the progressive
# JPEG arriving in pieces is shown pass by pass, so its line adds those passes.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-dev}"
render="$build/tools/tirel-render/tirel-render"
[ -x "$render" ] || { echo "build $render first" >&2; exit 2; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c "import PIL" 2> /dev/null || { echo "python3-pil is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Photograph-like pictures: smooth gradients with noise, so that they compress as photos do.
"$python" - "$work" <<'PY'
import sys
from PIL import Image, ImageChops
d = sys.argv[1]
def picture(w, h):
    r = Image.radial_gradient("L").resize((w, h))
    g = Image.linear_gradient("L").resize((w, h))
    n = Image.effect_noise((w, h), 40)
    b = ImageChops.add(n, g, scale=2.0)
    return Image.merge("RGB", (r, g, b))
big = picture(6000, 4000)
big.save(d + "/baseline.jpg", quality=90)
big.save(d + "/progressive.jpg", quality=90, progressive=True)
picture(4243, 2828).save(d + "/image.png", compress_level=6)
PY

best() {
  local best="" start end took
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$render" --decode "$1" --chunks 65536 --no-crc > "$work/out.log"
    end=$(date +%s.%N)
    took=$("$python" -c "print($end - $start)")
    best=$("$python" -c "print(min(float('$took'), float('${best:-1e9}')))")
  done
  echo "$best"
}

for name in baseline.jpg progressive.jpg image.png; do
  file="$work/$name"
  tirel=$(best "$file")
  grep -q '^decoded 1$' "$work/out.log" || { echo "tirel-render did not decode $name" >&2; exit 1; }
  pil=$("$python" - "$file" <<'PY'
import sys, time
from PIL import Image
best = 1e9
for _ in range(5):
    start = time.perf_counter()
    Image.open(sys.argv[1]).load()
    best = min(best, time.perf_counter() - start)
print(best)
PY
)
  "$python" -c "print('%s tirel=%.3f pil=%.3f ratio=%.2f' % ('${name%.*}', $tirel, $pil, $tirel / $pil))"
done
