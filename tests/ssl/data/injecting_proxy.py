# tests/ssl/data/injecting_proxy.py
# A relay on 127.0.0.1 to a local server that sends its own bytes (alerts, empty records) to each client first.
import os
import socket
import sys
import threading

# usage: injecting_proxy.py PORTFILE TARGET_PORT HEX
port_file, target_port, inject = sys.argv[1], int(sys.argv[2]), bytes.fromhex(sys.argv[3])
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(5)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(port_file + ".tmp", port_file)


def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for s in (sink, source):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(client):
    upstream = socket.create_connection(("127.0.0.1", target_port))
    # The injected bytes reach the client before anything of the server's.
    client.sendall(inject)
    threading.Thread(target=pump, args=(client, upstream), daemon=True).start()
    pump(upstream, client)
    client.close()
    upstream.close()


while True:
    conn, _ = server.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
