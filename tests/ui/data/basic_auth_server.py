# tests/ui/data/basic_auth_server.py
# A small HTTP server on 127.0.0.1: Basic pages for alice:secret in two realms, an unknown type and a failing script.
import base64
import http.server
import sys

GOOD = "Basic " + base64.b64encode(b"alice:secret").decode()
# Path prefix, realm and the title of the page behind it.
REALMS = {"/a/": ("Realm A", b"Inside"), "/b/": ("Realm B", b"Inside B")}
UNKNOWN = b"unknown body \x00\x01\x02 end\n"


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        sys.stderr.write("%s %s\n" % (self.path, self.headers.get("Authorization")))
        sys.stderr.flush()

    def answer(self, status, kind, body, extra=()):
        self.send_response(status)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        for prefix, (realm, title) in REALMS.items():
            if self.path.startswith(prefix):
                if self.headers.get("Authorization") != GOOD:
                    body = b"<html><head><title>Denied</title></head><body>401 page</body></html>"
                    self.answer(401, "text/html", body, [("WWW-Authenticate", 'Basic realm="%s"' % realm)])
                else:
                    body = b"<html><head><title>" + title + b"</title></head><body>secret page</body></html>"
                    self.answer(200, "text/html", body)
                return
        if self.path == "/u.bin":
            self.answer(200, "application/x-tirel-unknown", UNKNOWN)
        elif self.path == "/s.html":
            body = b"<html><head><title>Script</title><script>var x = ;</script></head><body>s</body></html>"
            self.answer(200, "text/html", body)
        else:
            body = b"<html><head><title>Open</title></head><body>open page</body></html>"
            self.answer(200, "text/html", body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
