#!/usr/bin/env python3
# tests/net/data/decoding/make_fixtures.py
# Writes cases.dat: compressed bodies made with python3's zlib and the gzip program, and what
# they decode to. Run it from anywhere; the output replaces cases.dat next to this script.
import base64
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def text(n, seed):
    words = [b"cache", b"store", b"reader", b"gzip", b"deflate", b"member", b"trailer", b"\n", b"<p>", b"12345"]
    out = bytearray()
    x = seed
    while len(out) < n:
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out += words[x % len(words)] + b" "
    return bytes(out[:n])


def noise(n, seed):
    out = bytearray()
    x = seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append((x >> 16) & 0xFF)
    return bytes(out)


def raw_deflate(data, level=6):
    c = zlib.compressobj(level, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def gzip_member(data, flags=0, extra=b"", name=b"", comment=b"", crc=None, length=None):
    header = bytearray(b"\x1f\x8b\x08")
    header.append(flags)
    header += struct.pack("<I", 1700000000) + b"\x00\x03"
    if flags & 0x04:
        header += struct.pack("<H", len(extra)) + extra
    if flags & 0x08:
        header += name + b"\x00"
    if flags & 0x10:
        header += comment + b"\x00"
    if flags & 0x02:
        header += struct.pack("<H", zlib.crc32(bytes(header)) & 0xFFFF)
    body = raw_deflate(data)
    crc = zlib.crc32(data) if crc is None else crc
    length = len(data) if length is None else length
    return bytes(header) + body + struct.pack("<II", crc & 0xFFFFFFFF, length & 0xFFFFFFFF)


def gzip_program(data, keep_name):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "page.html")
        with open(path, "wb") as f:
            f.write(data)
        args = ["gzip", "-c", "-9"] + ([] if keep_name else ["-n"]) + [path]
        return subprocess.run(args, check=True, capture_output=True).stdout


def b64(data):
    s = base64.b64encode(data).decode()
    return "\n".join(s[i:i + 76] for i in range(0, len(s), 76)) if s else ""


cases = []


def case(name, coding, data, expected=None, error=None):
    cases.append((name, coding, data, expected, error))


small = text(3000, 1)
large = text(70000, 2)
binary = noise(5000, 3)
medium = text(20000, 6)

case("gzip_program_with_name", "gzip", gzip_program(small, True), small)
case("gzip_program_without_name", "x-gzip", gzip_program(large, False), large)
case("gzip_extra_name_comment_and_header_crc", "gzip",
     gzip_member(small, 0x04 | 0x08 | 0x10 | 0x02, extra=b"XY\x04\x00data", name=b"page.html", comment=b"made for the test"),
     small)
case("gzip_extra_field_of_300_bytes", "gzip", gzip_member(binary, 0x04, extra=noise(300, 4)), binary)
case("gzip_two_members", "gzip", gzip_member(small) + gzip_program(binary, False), small + binary)
case("gzip_wrong_crc", "gzip", gzip_member(small, crc=zlib.crc32(small) ^ 1), error=33046)
case("gzip_wrong_length", "gzip", gzip_member(small, length=len(small) + 7), small)
case("gzip_trailer_cut_off", "gzip", gzip_member(small)[:-4], small)
case("gzip_without_magic_passed_through", "gzip", small, small)
case("gzip_one_byte_without_magic", "gzip", b"\x1f", b"\x1f")
case("gzip_empty_body", "gzip", b"", b"")
case("gzip_wrong_method", "gzip", b"\x1f\x8b\x07\x00" + gzip_member(small)[4:], error=33046)
case("gzip_reserved_flag", "gzip", b"\x1f\x8b\x08\x20" + gzip_member(small)[4:], error=33046)
damaged = bytearray(gzip_member(large))
for i in range(40, 60):
    damaged[i] ^= 0x5A
case("gzip_damaged_stream", "gzip", bytes(damaged), error=33046)
case("deflate_zlib_wrapped", "deflate", zlib.compress(large, 6), large)
case("deflate_zlib_wrapped_level_1", "deflate", zlib.compress(binary, 1), binary)
case("deflate_zlib_wrapped_level_9", "x-deflate", zlib.compress(small, 9), small)
case("deflate_raw", "deflate", raw_deflate(medium), medium)
case("deflate_raw_stored_blocks", "deflate", raw_deflate(binary, 0), binary)
bad_zlib = bytearray(zlib.compress(small))
bad_zlib[-1] ^= 0xFF
case("deflate_zlib_wrong_checksum", "deflate", bytes(bad_zlib), error=33046)
case("deflate_garbage", "deflate", b"\x78\x9c" + noise(500, 5), error=33046)
case("identity_untouched", "identity", small, small)
case("unknown_coding_untouched", "br", binary, binary)
case("chunked_adds_no_decoder", "chunked", small, small)
case("gzip_then_deflate", "gzip, deflate", zlib.compress(gzip_member(small)), small)
case("identity_then_gzip", "identity, gzip;q=1", gzip_member(binary), binary)

with open(os.path.join(HERE, "cases.dat"), "w") as out:
    out.write("# Written by make_fixtures.py: each case names its coding, its body and what it\n")
    out.write("# decodes to (base64), or the message id of the failure.\n")
    for name, coding, data, expected, error in cases:
        out.write("#name\n%s\n#coding\n%s\n#data\n%s\n" % (name, coding, b64(data)))
        if error is not None:
            out.write("#error\n%d\n" % error)
        else:
            out.write("#expected\n%s\n" % b64(expected))
