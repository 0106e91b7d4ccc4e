#!/usr/bin/python3
"""Serves the browser build's site on 127.0.0.1, as a web host would.

    serve.py SITE_DIR [PORT]

Files the site build compressed ahead (NAME.br, NAME.gz beside NAME) are sent
in that encoding to a browser that accepts it, with NAME's type, so the page
downloads its WebAssembly and data at their compressed size. Every answer
says to be revalidated before the HTTP cache uses it (a compressed copy
carries an ETag, so a revalidation of an unchanged file sends no body): the
service worker keeps the copy the game runs from, versioned by the build.
"""
import functools
import http.server
import os
import sys
import threading

# Preferred first: brotli packs the program and data smaller than gzip.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Static files with precompressed variants; quiet unless asked."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }
    verbose = False

    def log_message(self, *args):
        if self.verbose:
            super().log_message(*args)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        if os.path.isfile(path):
            for encoding, suffix in ENCODINGS:
                packed = path + suffix
                if encoding in accepted and os.path.isfile(packed):
                    return self._send_packed(path, packed, encoding)
        return super().send_head()

    def _send_packed(self, path, packed, encoding):
        try:
            body = open(packed, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        facts = os.fstat(body.fileno())
        # A validator, so that a revalidation (the service worker filling its
        # cache right after the page's own download) costs no second copy.
        tag = f'"{facts.st_mtime_ns:x}-{facts.st_size:x}-{encoding}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(facts.st_size))
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(facts.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body


def handler_for(folder, verbose):
    class Handler(SiteHandler):
        pass

    Handler.verbose = verbose
    return functools.partial(Handler, directory=folder)


def serve(folder, port=0, verbose=False):
    """A threaded server for the folder on 127.0.0.1 (port 0: a free one), running in the background."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler_for(folder, verbose))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve: no site in {folder} (build it with ./run web)", file=sys.stderr)
        return 1
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler_for(folder, True)) as server:
        print(f"web: serving {folder} at http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
