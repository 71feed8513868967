# tests/ssl/data/intolerant_peer.py
# A TLS-intolerant server on 127.0.0.1: logs each client hello's version and last suite, then answers with an alert or a close.
import socket
import sys

# usage: intolerant_peer.py PORTFILE LOGFILE alert|close
port_file, log_file, mode = sys.argv[1], sys.argv[2], sys.argv[3]
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(5)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(port_file + ".tmp", port_file)


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


while True:
    conn, _ = server.accept()
    conn.settimeout(10)
    try:
        header = read_exact(conn, 5)
        if header is None or header[0] != 22:
            conn.close()
            continue
        body = read_exact(conn, (header[3] << 8) | header[4])
        if body is None:
            conn.close()
            continue
        # handshake header 4, version 2, random 32, session id
        version = "%d.%d" % (body[4], body[5])
        at = 4 + 2 + 32
        at += 1 + body[at]
        count = (body[at] << 8) | body[at + 1]
        suites = body[at + 2:at + 2 + count]
        last = suites[-2:].hex()
        with open(log_file, "a") as log:
            log.write("hello %s last=%s\n" % (version, last))
        if mode == "alert":
            conn.sendall(bytes([0x15, 0x03, 0x01, 0x00, 0x02, 0x02, 0x28]))
    except (OSError, IndexError):
        pass
    conn.close()
