#!/usr/bin/env python3
# tests/ssl/data/ssl_records.py
# Independent SSL 2.0, SSL 3.0 and TLS 1.0 records (Cryptodome ciphers, hashlib MACs) for known answers.
#
#   record VERSION SUITE MAC KEY IV SEQ TYPE FRAGMENT...   one protected record per fragment, in hex
#   raw VERSION SUITE KEY IV TYPE HEADERPAD BODY...         encrypts each body as given (no MAC, no padding)
#   mac VERSION DIGEST SECRET SEQ TYPE DATA [PADDING]       one record MAC
# VERSION is 2.0, 3.0 or 3.1; hex arguments take '-' for none. The cipher state runs on from
# record to record, as on a connection.
import hashlib
import hmac
import sys

from Cryptodome.Cipher import ARC2, ARC4, DES, DES3

# name: (cipher, digest)
SUITES = {
    "null-sha": (None, "sha1"),
    "rc4-md5": ("rc4", "md5"),
    "rc4-sha": ("rc4", "sha1"),
    "des-sha": ("des", "sha1"),
    "3des-sha": ("3des", "sha1"),
    "rc2-md5": ("rc2", "md5"),
    "des-md5": ("des", "md5"),
    "3des-md5": ("3des", "md5"),
}


def unhex(text):
    return b"" if text == "-" else bytes.fromhex(text)


class Cipher:
    def __init__(self, kind, key, iv):
        self.block = 1
        self.engine = None
        if kind == "rc4":
            self.engine = ARC4.new(key)
        elif kind == "des":
            self.engine, self.block = DES.new(key, DES.MODE_CBC, iv), 8
        elif kind == "3des":
            self.engine, self.block = DES3.new(key, DES3.MODE_CBC, iv), 8
        elif kind == "rc2":
            self.engine, self.block = ARC2.new(key, ARC2.MODE_CBC, iv, effective_keylen=128), 8

    def encrypt(self, data):
        return self.engine.encrypt(data) if self.engine else data


def mac(version, digest, secret, seq, ctype, data, padding=b""):
    if version == "2.0":
        return hashlib.md5(secret + data + padding + (seq & 0xFFFFFFFF).to_bytes(4, "big")).digest()
    head = seq.to_bytes(8, "big") + bytes([ctype])
    if version == "3.1":
        return hmac.new(secret, head + bytes([3, 1]) + len(data).to_bytes(2, "big") + data, digest).digest()
    pad = 48 if digest == "md5" else 40
    inner = hashlib.new(digest, secret + b"\x36" * pad + head + len(data).to_bytes(2, "big") + data).digest()
    return hashlib.new(digest, secret + b"\x5c" * pad + inner).digest()


def header(version, ctype, length, pad=0):
    if version == "2.0":
        if pad == 0:
            return (length | 0x8000).to_bytes(2, "big")
        return (length & 0x3FFF).to_bytes(2, "big") + bytes([pad])
    return bytes([ctype, 3, 1 if version == "3.1" else 0]) + length.to_bytes(2, "big")


def main(argv):
    command, version = argv[0], argv[1]
    if command == "mac":
        digest, secret, seq, ctype, data = argv[2], unhex(argv[3]), int(argv[4]), int(argv[5]), unhex(argv[6])
        padding = unhex(argv[7]) if len(argv) > 7 else b""
        print(mac(version, digest, secret, seq, ctype, data, padding).hex())
        return
    kind, digest = SUITES[argv[2]]
    if command == "raw":
        key, iv, ctype, pad = unhex(argv[3]), unhex(argv[4]), int(argv[5]), int(argv[6])
        cipher = Cipher(kind, key, iv)
        for body in argv[7:]:
            body = cipher.encrypt(unhex(body))
            print((header(version, ctype, len(body), pad) + body).hex())
        return
    secret, key, iv = unhex(argv[3]), unhex(argv[4]), unhex(argv[5])
    seq, ctype = int(argv[6]), int(argv[7])
    cipher = Cipher(kind, key, iv)
    for fragment in argv[8:]:
        data = unhex(fragment)
        if version == "2.0":
            pad = (cipher.block - (16 + len(data)) % cipher.block) % cipher.block
            padding = bytes([pad]) * pad
            body = cipher.encrypt(mac(version, digest, secret, seq, ctype, data, padding) + data + padding)
            print((header(version, ctype, len(body), pad) + body).hex())
        else:
            plain = data + mac(version, digest, secret, seq, ctype, data)
            if cipher.block > 1:
                n = cipher.block - len(plain) % cipher.block
                plain += bytes([n - 1]) * n
            body = cipher.encrypt(plain)
            print((header(version, ctype, len(body)) + body).hex())
        seq += 1


if __name__ == "__main__":
    main(sys.argv[1:])
