# tests/ui/data/basic_auth_server.py
# A small HTTP server on 127.0.0.1 whose /a/ pages ask for Basic credentials alice:secret.
import base64
import http.server
import sys

GOOD = "Basic " + base64.b64encode(b"alice:secret").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        sys.stderr.write("%s %s\n" % (self.path, self.headers.get("Authorization")))
        sys.stderr.flush()

    def do_GET(self):
        if self.path.startswith("/a/") and self.headers.get("Authorization") != GOOD:
            body = b"<html><head><title>Denied</title></head><body>401 page</body></html>"
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="Realm A"')
        else:
            body = b"<html><head><title>Inside</title></head><body>secret page</body></html>"
            self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
