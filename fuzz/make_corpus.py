#!/usr/bin/env python3
# fuzz/make_corpus.py
# Writes the seed corpora and dictionaries of the fuzz targets from the tests' data files and small hand-made seeds.
#
#   python3 fuzz/make_corpus.py
#
# Each seed starts with the byte the target reads first (piece sizes, mode) where it has one.
import base64
import glob
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\" or i + 1 == len(text):
            out += c.encode("utf-8")
            i += 1
            continue
        n = text[i + 1]
        i += 2
        if n == "x" and i + 1 < len(text):
            out.append(int(text[i:i + 2], 16))
            i += 2
        else:
            out += {"r": b"\r", "n": b"\n", "t": b"\t", "0": b"\0"}.get(n, n.encode("utf-8"))
    return bytes(out)


def blocks(path):
    """(name, lines) for every #name block of a .dat file."""
    current = None
    for line in open(path, encoding="utf-8", errors="surrogateescape").read().split("\n"):
        if re.match(r"^#[a-z-]+$", line):
            current = [line[1:], []]
            yield current
        elif current is not None:
            current[1].append(line)


def cases(path):
    """Each case as a dict of its blocks."""
    case = {}
    for name, lines in blocks(path):
        if name in case and name in ("data", "data-escaped", "name"):
            yield case
            case = {}
        case[name] = lines
    if case:
        yield case


def data_of(case):
    if "data-escaped" in case:
        return unescape("".join(line for line in case["data-escaped"]))
    if "data" in case:
        return "\n".join(case["data"]).strip("\n").encode("utf-8", "surrogateescape")
    return None


def write(target, seeds):
    folder = os.path.join(ROOT, "fuzz", "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "*")):
        os.remove(old)
    for name, data in seeds:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def dat_seeds(pattern, prefix=b"\0"):
    seeds = []
    for path in sorted(glob.glob(os.path.join(ROOT, pattern))):
        stem = os.path.splitext(os.path.basename(path))[0]
        for i, case in enumerate(cases(path)):
            data = data_of(case)
            if data is not None:
                seeds.append(("%s_%d" % (stem, i), prefix + data))
    return seeds


def file_seeds(pattern, prefix=b"\0"):
    return [(os.path.basename(p), prefix + open(p, "rb").read()) for p in sorted(glob.glob(os.path.join(ROOT, pattern)))]


def main():
    html = file_seeds("tests/doc/data/tree/*.html")
    tokens = dat_seeds("tests/doc/data/tokens/*.dat")
    write("fuzz_htmltokens", tokens + html)
    write("fuzz_htmltree", html + tokens)
    xml = []
    for path in sorted(glob.glob(os.path.join(ROOT, "tests/doc/data/xml/*.xml"))):
        name = os.path.basename(path)
        kind = b"\x40" if name.startswith("wml") else b"\0"
        xml.append((name, kind + open(path, "rb").read()))
    write("fuzz_xml", xml)
    write("fuzz_csstokens", dat_seeds("tests/doc/data/css-tokens/*.dat") +
          dat_seeds("tests/doc/data/css-tokens/values.dat", b"\x80"))
    attributes = [
        b"font\0color\0#ff0000", b"font\0size\0+2", b"a\0href\0../x/./y?q=1#top", b"img\0width\050%",
        b"td\0bgcolor\0rgb(10, 20, 300)", b"p\0align\0center", b"body\0text\0&amp;&lt;&#x41;&#66;&copy",
        b"input\0type\0checkbox", b"frameset\0cols\01*,2*,100,25%", b"meta\0content\05; URL=http://x/",
        b"embed\0src\0a.b", b"table\0border\0", b"ol\0type\0i", b"select\0size\0-3", b"body\0bgcolor\0lightgoldenrodyellow",
        b"div\0style\0color: red; background: #abc", b"\x01a\0onclick\0alert(1)", b"map\0name\0#m",
        b"area\0coords\01,2,3,4,5", b"basefont\0size\07",
    ]
    write("fuzz_attrvalues", [("seed%d" % i, a) for i, a in enumerate(attributes)])
    write("fuzz_httpheaders", dat_seeds("tests/net/data/headers/*.dat") + dat_seeds("tests/net/data/mime/headers.dat"))
    decoding = []
    for i, case in enumerate(cases(os.path.join(ROOT, "tests/net/data/decoding/cases.dat"))):
        if "coding" in case and "data" in case:
            coding = "".join(case["coding"]).strip().encode()
            body = base64.b64decode("".join(case["data"]))
            decoding.append(("%s" % "".join(case.get("name", ["case%d" % i])).strip(), coding + b"\0" + body))
    write("fuzz_decoding", decoding)
    challenges = [
        b'Digest realm="testrealm@host.com", qop="auth,auth-int", nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", '
        b'opaque="5ccc069c403ebaf9f0171e9517f40e41"\0Digest realm="testrealm@host.com", qop=auth, nonce="n2", '
        b'stale="true"\0nextnonce="n3", qop=auth, rspauth="abc", cnonce="0a4f113b", nc=00000001',
        b'Digest realm=r, nonce=n, algorithm=MD5-sess\0Digest realm=r, nonce=m, algorithm=SHA-512\0nextnonce=x',
        b'Basic realm="WallyWorld"\0\0',
        b'Digest realm="a\\"b", nonce="x,y", domain="/a /b http://h/c"\0\0rspauth=""',
    ]
    write("fuzz_authchallenge", [("seed%d" % i, c) for i, c in enumerate(challenges)])
    write("fuzz_mime", file_seeds("tests/net/data/mime-pages/*.mime") + dat_seeds("tests/net/data/mime/*.dat"))

    gzip_body = b""
    for case in cases(os.path.join(ROOT, "tests/net/data/decoding/cases.dat")):
        if "".join(case.get("coding", [])).strip() == "gzip" and "data" in case:
            gzip_body = base64.b64decode("".join(case["data"]))
            break
    ok = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"
    responses = [
        b"\0" + ok + ok,
        b"\x80" + b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + ok,
        b"\x11HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-T\r\n\r\n"
        b"5;ext=1\r\nhello\r\n0\r\nX-T: done\r\n\r\n" + ok,
        b"\x22HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n" + ok,
        b"\x33HTTP/1.0 200 OK\r\nConnection: close\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>body",
        b"\x44HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n%x\r\n" % len(gzip_body) + gzip_body +
        b"\r\n0\r\n\r\n",
        b"\x55HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n"
        b"Keep-Alive: timeout=5, max=3\r\nContent-Length: 0\r\n\r\nHTTP/1.1 304 Not Modified\r\n\r\n",
        b"\x66HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-1/2\r\nContent-Length: 2\r\n\r\nokjunk",
        b"\x77garbage without a status line\r\n\r\n",
    ]
    write("fuzz_httpresponse", [("seed%d" % i, r) for i, r in enumerate(responses)])
    sheets = file_seeds("tests/doc/data/css/*.css", b"\0\0")
    sheets += file_seeds("tests/doc/data/css/media*.css", b"\x41screen, print\0")
    declarations = [b"color: red; background: #abc url(a.png) no-repeat", b"font: italic bold 12px/30px Georgia, serif",
                    b"font-family: Arial, 'Times New Roman', monospace; margin: 1em 2% -3px auto",
                    b"border: 1px solid rgb(10,20,30) !important; width: 50%", b"display: none; z-index: -1; }junk{"]
    write("fuzz_csssheet", sheets + [("attr%d" % i, b"\x80" + d) for i, d in enumerate(declarations)])
    charsets = [(n, b"\x00\0" + d) for n, d in file_seeds("tests/doc/data/tree/*.html", b"")[:20]]
    charsets += [
        ("utf8", b"\x01utf-8\0caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc3"),
        ("sjis", b"\x01shift_jis\0\x82\xa0\x82\xa2 \x93\xfa\x96\x7b"),
        ("jis", b"\x01iso-2022-jp\0\x1b$B$3$s\x1b(B text"),
        ("utf16", b"\x01\0\xff\xfeh\0i\0"),
        ("meta", b"\x00\0<html><head><meta http-equiv=Content-Type content='text/html; charset=koi8-r'>\xf0\xf2"),
        ("css", b"\x02\0@charset \"windows-1252\"; p:before { content: \"\x80\" }"),
        ("latin1", b"\x03latin1\0\xe9\xe8"),
    ]
    write("fuzz_charset", charsets)
    scripts = file_seeds("tests/ecmascript/data/*.js")
    scripts += [("handler0", b"\x80if (event === undefined) return this; else return false"),
                ("handler1", b"\x80var s = ''; for (var i in window) s += i; return s.length")]
    write("fuzz_script", scripts)
    replies = (b"220-Welcome\r\n220 ready\r\n331 Password required\r\n230 Logged in\r\n"
               b"227 Entering Passive Mode (127,0,0,1,4,1)\r\n150 Opening\r\n226 Done\r\n")
    block = b"\x00\x00\x05hello\x10\x00\x02r1\x40\x00\x00"
    ftp = [(n, b"\x00" + replies + b"\0" + block + b"\0" + data) for n, data in dat_seeds("tests/net/data/ftp-listing/*.dat", b"")]
    ftp += [("overlong", b"\x80" + b"500-" + b"x" * 200 + b"\r\n\0\0" + b"-rw-r--r-- 1 o g 1 Jan 1 2000 " + b"n" * 100 + b"\n")]
    write("fuzz_ftp", ftp)
    write_dicts()


def names(path):
    """The names of a tests/doc/data/names list ("256 A, 257 P, ...")."""
    text = open(os.path.join(ROOT, "tests/doc/data/names", path), encoding="utf-8").read()
    return [m.group(1) for m in re.finditer(r"\d+ ([^,\s]+)", text)]


def dict_file(target, words):
    seen = []
    for w in words:
        if w not in seen:
            seen.append(w)
    with open(os.path.join(ROOT, "fuzz", "dict", target + ".dict"), "w", encoding="ascii") as f:
        for w in seen:
            f.write('"%s"\n' % "".join(escape(c) for c in w))


def escape(c):
    """A character as libFuzzer's dictionary format writes it (every one below 256)."""
    if c in '\\"':
        return "\\" + c
    if " " <= c <= "~":
        return c
    return "\\x%02X" % ord(c)


def write_dicts():
    tags = names("tags.txt")
    attributes = names("attributes.txt")
    markup = ["<" + t.lower() for t in tags] + ["</" + t.lower() + ">" for t in tags] + \
        [a.lower() + "=" for a in attributes] + ["<!--", "-->", "<!DOCTYPE", "&amp;", "&#x", "&#", "&nbsp;", "/>", '="', "\r\n"]
    dict_file("fuzz_htmltokens", markup)
    dict_file("fuzz_htmltree", markup)
    dict_file("fuzz_xml", ["<?xml version=\"1.0\"?>", "encoding=\"", "<!DOCTYPE", "<!ENTITY", "SYSTEM", "<![CDATA[", "]]>",
                           "xmlns=\"", "xmlns:", "<?xml-stylesheet", "<wml>", "<card", "</card>", "<p>", "&amp;", "&#x",
                           "http://www.w3.org/1999/xhtml", "http://www.wapforum.org/DTD/wml_1.1.xml"] +
              ["<" + t.lower() for t in tags[:60]])
    css = names("css-properties.txt") + names("css-values.txt") + names("pseudo-classes.txt") + \
        ["@import", "@media", "@page", "@font-face", "!important", "url(", "rgb(", "/*", "*/", "<!--", "-->", "em", "px", "%"]
    dict_file("fuzz_csstokens", css)
    dict_file("fuzz_attrvalues", [t.lower() for t in tags] + [a.lower() for a in attributes] + names("colours.txt") +
              ["&amp;", "&#x", "&#", "rgb(", "#", "%", "*", "javascript:", "http://"])
    fields = ["HTTP/1.1 200 OK\r\n", "HTTP/1.0 ", "\r\n", "\r\n\r\n", ": ", "Age", "Authentication-Info",
              "Cache-Control", "Connection", "Content-Disposition", "Content-Encoding", "Content-Language",
              "Content-Length", "Content-Location", "Content-MD5", "Content-Range", "Content-Type", "Date", "ETag",
              "Expires", "Keep-Alive", "Last-Modified", "Location", "Pragma", "Proxy-Authenticate",
              "Proxy-Authentication-Info", "Refresh", "Retry-After", "Server", "Set-Cookie", "Set-Cookie2", "Trailer",
              "Transfer-Encoding", "Via", "Warning", "WWW-Authenticate", "chunked", "gzip", "deflate", "close",
              "keep-alive", "max=", "timeout=", "charset=", "q=", ";", ","]
    dict_file("fuzz_httpheaders", fields)
    dict_file("fuzz_httpresponse", fields + ["HTTP/1.1 100 Continue\r\n", "0\r\n\r\n", ";ext=", "bytes ", "identity"])
    dict_file("fuzz_decoding", ["gzip", "x-gzip", "deflate", "x-deflate", "identity", "chunked", ", ", "\x1f\x8b\x08",
                                "\x78\x9c", "\x78\x01", "\x00\x00\xff\xff"])
    dict_file("fuzz_authchallenge", ["Digest ", "Basic ", "realm=", "nonce=", "opaque=", "qop=", "auth", "auth-int",
                                     "algorithm=", "MD5", "MD5-sess", "stale=", "true", "domain=", "nextnonce=",
                                     "rspauth=", "cnonce=", "nc=", "\\\"", "\"", ", "])
    dict_file("fuzz_csssheet", css + ["{", "}", ";", ":", ",", ">", "+", "[", "]", "=", "~=", "|=", ".", "#", "*",
                                       "@charset \"", "screen", "print", "all", "serif", "sans-serif", "monospace"])
    dict_file("fuzz_charset", ["utf-8", "iso-8859-1", "shift_jis", "euc-jp", "iso-2022-jp", "koi8-r", "windows-1252",
                               "big5", "gb2312", "utf-16", "us-ascii", "<meta", "charset=", "http-equiv=",
                               "content=\"text/html; charset=", "@charset \"", "<?xml version=\"1.0\" encoding=\"",
                               "\xef\xbb\xbf", "\xff\xfe", "\xfe\xff", "\x1b$B", "\x1b(B"])
    dict_file("fuzz_script", ["var ", "function ", "return ", "if (", "else ", "for (", "while (", "do ", "break",
                              "continue", "switch (", "case ", "default:", "with (", "new ", "delete ", "typeof ",
                              "instanceof", "in ", "this", "null", "true", "false", "undefined", "try {", "catch (e)",
                              "finally", "throw ", "void ", "eval(", "arguments", "prototype", "constructor",
                              "toString", "valueOf", "length", "Object", "Array", "String", "Number", "Boolean",
                              "Date", "Math", "RegExp", "Error", "Function", ".apply(", ".call(", "/[a-z]+/g",
                              "===", "!==", ">>>=", "<<", "++", "--", "&&", "||", "?:", "\\u0041", "0x1F", "1e308"])
    dict_file("fuzz_ftp", ["220 ", "220-", "227 Entering Passive Mode (", "150 ", "226 ", "331 ", "421 ", "550 ",
                           "\r\n", "total ", "drwxr-xr-x ", "-rw-r--r-- ", "lrwxrwxrwx ", " -> ", "<DIR>", "Jan ",
                           "Dec ", "12:34 ", "1999 ", "\x40\x00\x00", "\x10\x00\x01", "%0d%0a", "%00"])
    dict_file("fuzz_mime", ["MIME-Version: 1.0\r\n", "Content-Type: ", "multipart/mixed", "multipart/alternative",
                            "multipart/related", "message/rfc822", "message/external-body", "text/plain", "text/html",
                            "boundary=", "charset=", "name=", "filename=", "Content-Transfer-Encoding: ", "base64",
                            "quoted-printable", "7bit", "8bit", "binary", "x-uuencode", "Content-Disposition: attachment",
                            "Content-ID: ", "Content-Location: ", "Content-Base: ", "access-type=", "URL=", "Subject: ",
                            "From: ", "Date: ", "=?iso-8859-1?Q?", "=?utf-8?B?", "?=", "\r\n--", "--\r\n", "\r\n\r\n",
                            "begin 644 ", "end"])


main()
