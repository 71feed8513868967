# tests/ui/data/colour_page_server.py
# A small HTTP server on 127.0.0.1: /NAME answers a page titled NAME whose whole body is one colour: green, or
# the colour NAME names when it is six hex digits (/ff0000 is red).
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        sys.stderr.write("%s\n" % self.path)
        sys.stderr.flush()

    def do_GET(self):
        name = self.path.strip("/") or "index"
        colour = name if len(name) == 6 and all(c in "0123456789abcdef" for c in name) else "00c000"
        body = ("<html><head><title>%s</title></head><body bgcolor=\"#%s\">"
                "<p>%s</p></body></html>" % (name, colour, name)).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
