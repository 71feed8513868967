#!/usr/bin/env python3
# tests/ssl/data/ssl_reference.py
# Independent SSL 2.0, SSL 3.0 and TLS 1.0 key derivation, finished hashes and MACs, for known answers.
import hashlib
import hmac
import sys


def md5(*parts):
    return hashlib.md5(b"".join(parts)).digest()


def sha1(*parts):
    return hashlib.sha1(b"".join(parts)).digest()


def ssl3_expand(secret, seed, length):
    out = b""
    i = 1
    while len(out) < length:
        inner = sha1(bytes([0x40 + i]) * i, secret, seed)
        out += md5(secret, inner)
        i += 1
    return out[:length]


def p_hash(name, secret, seed, length):
    out = b""
    a = seed
    while len(out) < length:
        a = hmac.new(secret, a, name).digest()
        out += hmac.new(secret, a + seed, name).digest()
    return out[:length]


def prf(secret, label, seed, length):
    half = (len(secret) + 1) // 2
    s1, s2 = secret[:half], secret[len(secret) - half:]
    a = p_hash(hashlib.md5, s1, label + seed, length)
    b = p_hash(hashlib.sha1, s2, label + seed, length)
    return bytes(x ^ y for x, y in zip(a, b))


def ssl3_final(hash_name, handshake, sender, master):
    pads = 48 if hash_name == "md5" else 40
    h = hashlib.new(hash_name)
    inner = hashlib.new(hash_name, handshake + sender + master + b"\x36" * pads).digest()
    h.update(master + b"\x5c" * pads + inner)
    return h.digest()


def ssl3_mac(hash_name, secret, sequence, content_type, data):
    pads = 48 if hash_name == "md5" else 40
    header = sequence.to_bytes(8, "big") + bytes([content_type]) + len(data).to_bytes(2, "big")
    inner = hashlib.new(hash_name, secret + b"\x36" * pads + header + data).digest()
    return hashlib.new(hash_name, secret + b"\x5c" * pads + inner).digest()


def tls_mac(hash_name, secret, sequence, content_type, data):
    header = sequence.to_bytes(8, "big") + bytes([content_type, 3, 1]) + len(data).to_bytes(2, "big")
    return hmac.new(secret, header + data, hash_name).digest()


def ssl2_mac(secret, sequence, data, padding):
    return md5(secret, data, padding, (sequence & 0xFFFFFFFF).to_bytes(4, "big"))


def keys(version, m, k, v, e, digest, premaster, master, cr, sr, challenge, connection_id, key_arg, handshake):
    """Prints the derived values one per line: name hex."""
    out = []
    if version == "ssl2":
        material = b""
        i = 0
        while len(material) < 2 * k:
            material += md5(master, str(i).encode(), challenge, connection_id)
            i += 1
        material = material[: 2 * k]
        out.append(("block", material))
        read_key, write_key = material[:k], material[k:]
        out += [("client-write-mac", write_key), ("client-write-key", write_key),
                ("server-write-mac", read_key), ("server-write-key", read_key)]
        iv = key_arg if v else b""
        out += [("client-write-iv", iv), ("server-write-iv", iv)]
        return out
    if premaster is not None:
        if version == "ssl3":
            master = ssl3_expand(premaster, cr + sr, 48)
        else:
            master = prf(premaster, b"master secret", cr + sr, 48)
    out.append(("master", master))
    length = 2 * (m + (e if e else k + v))
    if version == "ssl3":
        block = ssl3_expand(master, sr + cr, length)
    else:
        block = prf(master, b"key expansion", sr + cr, length)
    out.append(("block", block))
    cmac, smac = block[:m], block[m:2 * m]
    rest = block[2 * m:]
    if not e:
        ckey, skey = rest[:k], rest[k:2 * k]
        civ, siv = rest[2 * k:2 * k + v], rest[2 * k + v:2 * k + 2 * v]
    elif version == "ssl3":
        ckey = md5(rest[:e], cr, sr)[:k]
        skey = md5(rest[e:2 * e], sr, cr)[:k]
        civ = md5(cr, sr)[:v]
        siv = md5(sr, cr)[:v]
    else:
        ckey = prf(rest[:e], b"client write key", cr + sr, k)
        skey = prf(rest[e:2 * e], b"server write key", cr + sr, k)
        ivs = prf(b"", b"IV block", cr + sr, 2 * v)
        civ, siv = ivs[:v], ivs[v:]
    out += [("client-write-mac", cmac), ("client-write-key", ckey), ("client-write-iv", civ),
            ("server-write-mac", smac), ("server-write-key", skey), ("server-write-iv", siv)]
    if handshake is not None:
        if version == "ssl3":
            fc = ssl3_final("md5", handshake, b"CLNT", master) + ssl3_final("sha1", handshake, b"CLNT", master)
            fs = ssl3_final("md5", handshake, b"SRVR", master) + ssl3_final("sha1", handshake, b"SRVR", master)
            vh = ssl3_final("md5", handshake, b"", master) + ssl3_final("sha1", handshake, b"", master)
        else:
            seed = md5(handshake) + sha1(handshake)
            fc = prf(master, b"client finished", seed, 12)
            fs = prf(master, b"server finished", seed, 12)
            vh = seed
        out += [("finished-client", fc), ("finished-server", fs), ("verify-hashes", vh)]
    return out


def password_key(password, text, plaintext):
    # The salt is the first 8 bytes of SHA-1 (password, text, plaintext); key and IV of triple
    # DES are one MD5 round of the library's key derivation over password and salt.
    salt = sha1(password, text, plaintext)[:8]
    derived = b""
    block = b""
    while len(derived) < 32:
        block = md5(block, password, salt)
        derived += block
    return salt, derived[:24], derived[24:32]


def arg(name, default=None):
    if name in sys.argv:
        value = sys.argv[sys.argv.index(name) + 1]
        return b"" if value == "-" else bytes.fromhex(value)
    return default


def main():
    command = sys.argv[1]
    if command == "keys":
        version = sys.argv[2]
        m, k, v, e = (int(x) for x in sys.argv[3:7])
        handshake_file = sys.argv[sys.argv.index("--handshake") + 1] if "--handshake" in sys.argv else None
        handshake = open(handshake_file, "rb").read() if handshake_file else None
        for name, value in keys(version, m, k, v, e, sys.argv[7], arg("--premaster"), arg("--master"),
                                arg("--client-random", b""), arg("--server-random", b""), arg("--challenge", b""),
                                arg("--connection-id", b""), arg("--key-arg", b""), handshake):
            print(name, value.hex() if value else "-")
    elif command == "password-key":
        password, text, path = bytes.fromhex(sys.argv[2]), sys.argv[3].encode(), sys.argv[4]
        salt, key, iv = password_key(password, text, open(path, "rb").read())
        print(salt.hex(), key.hex(), iv.hex())
    elif command == "mac":
        version, digest, secret, sequence, content_type, path = sys.argv[2:8]
        padding = bytes.fromhex(sys.argv[8]) if len(sys.argv) > 8 else b""
        data = open(path, "rb").read()
        secret = bytes.fromhex(secret)
        name = "md5" if digest == "md5" else "sha1"
        if version == "ssl2":
            print(ssl2_mac(secret, int(sequence), data, padding).hex())
        elif version == "ssl3":
            print(ssl3_mac(name, secret, int(sequence), int(content_type), data).hex())
        else:
            print(tls_mac(name, secret, int(sequence), int(content_type), data).hex())


main()
