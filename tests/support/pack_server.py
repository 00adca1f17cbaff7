"""A static web server on 127.0.0.1 for the content-pack tests.

Serves ROOT and prints "port N" once it listens. A file ROOT/.routes (JSON, read at every request) can make a path
misbehave: {"/pack/Assets/gfx": "stall"} accepts the request and never answers, "cut" promises the whole file and
closes after half of it, a number answers with that status and no file. The server stops when its standard input
closes, so it never outlives the test that started it.
"""

import http.server
import json
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def routes(self):
        try:
            with open(os.path.join(self.directory, ".routes"), encoding="utf-8") as file:
                return json.load(file)
        except (OSError, ValueError):
            return {}

    def do_GET(self):
        route = self.routes().get(self.path.split("?")[0])
        if route == "stall":
            self.rfile.read(1)
            return
        if isinstance(route, int):
            self.send_error(route)
            return
        if route == "cut":
            path = self.translate_path(self.path)
            with open(path, "rb") as file:
                body = file.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


def main():
    root = sys.argv[1]
    handler = lambda *args, **kwargs: Handler(*args, directory=root, **kwargs)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("port", server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
