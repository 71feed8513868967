#!/usr/bin/env bash
# bench/mime-vs-python.sh
# Decodes a message with a 10 MB base64 attachment with tirel-url mime and with python3's email, in one run.
#
# usage: bash bench/mime-vs-python.sh [BUILD_DIR]   (default build/; the tool must be built there)
# Prints the median milliseconds of five alternating runs of each side and the ratio
# python3/tirel in percent (above 100% means tirel is faster). Both outputs are checked
# against the attachment's bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
tool="$build/tools/tirel-url/tirel-url"
if [[ ! -x "$tool" ]]; then
    echo "mime-vs-python: build the tool first: cmake --build $build --target tirel-url" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/big.mime" <<'PY'
import base64, os, sys
data = os.urandom(10 * 1000 * 1000)
with open(sys.argv[1], "wb") as f:
    f.write(b"Subject: big attachment\r\nContent-Type: multipart/mixed; boundary=big\r\n\r\n"
            b"--big\r\nContent-Type: text/plain\r\n\r\nThe data follows.\r\n"
            b"--big\r\nContent-Type: application/octet-stream; name=big.bin\r\n"
            b"Content-Transfer-Encoding: base64\r\n\r\n")
    f.write(base64.encodebytes(data).replace(b"\n", b"\r\n"))
    f.write(b"--big--\r\n")
with open(sys.argv[1] + ".bin", "wb") as f:
    f.write(data)
PY

cat > "$work/decode.py" <<'PY'
import email, email.policy, sys
with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.compat32)
parts = [p for p in message.walk() if not p.is_multipart()]
with open(sys.argv[2], "wb") as out:
    out.write(parts[1].get_payload(decode=True))
PY

# Milliseconds one run of the command takes.
millis() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null || { echo "mime-vs-python: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

tirel_times=()
python_times=()
for _ in 1 2 3 4 5; do
    tirel_times+=("$(millis "$tool" mime --stored "attachment:/2/big.bin=$work/tirel.bin" "$work/big.mime")")
    python_times+=("$(millis python3 "$work/decode.py" "$work/big.mime" "$work/python.bin")")
done
cmp -s "$work/tirel.bin" "$work/big.mime.bin" || { echo "mime-vs-python: tirel-url's attachment differs" >&2; exit 1; }
cmp -s "$work/python.bin" "$work/big.mime.bin" || { echo "mime-vs-python: python3's attachment differs" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
tirel=$(median "${tirel_times[@]}")
python=$(median "${python_times[@]}")
echo "decode-10MB-base64 tirel=${tirel}ms python3=${python}ms ratio=$((python * 100 / (tirel > 0 ? tirel : 1)))%"
