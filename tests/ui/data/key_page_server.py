# tests/ui/data/key_page_server.py
# A small HTTP server on 127.0.0.1 for the main window's keys: titled pages, a red 100-pixel block, and a page sent slowly.
import http.server
import sys
import time


def log(text):
    sys.stderr.write(text + "\n")
    sys.stderr.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def page(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        log("GET %s" % self.path)
        if self.path == "/block":
            self.page(b"<html><head><title>block</title></head><body bgcolor=\"#ffffff\">"
                      b"<div style=\"width:100px;height:100px;background-color:#ff0000\"></div></body></html>")
        elif self.path == "/slow":
            # 40 pieces a quarter second apart: ten seconds for the whole page.
            head = b"<html><head><title>slow</title></head><body>"
            piece = b"<p>more of the slow page</p>\n"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(head) + 40 * len(piece)))
            self.end_headers()
            try:
                self.wfile.write(head)
                self.wfile.flush()
                for _ in range(40):
                    time.sleep(0.25)
                    self.wfile.write(piece)
                    self.wfile.flush()
                log("slow finished")
            except (BrokenPipeError, ConnectionResetError):
                log("slow closed early")
        else:
            name = self.path.strip("/") or "index"
            self.page(("<html><head><title>%s</title></head><body><p>%s</p></body></html>" % (name, name)).encode())


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
