#!/usr/bin/env python3
"""Serves the built page as a web host does, for scripts/web --serve:
    web/serve.py SITE_DIR PORT
Files go gzip-compressed to a browser that accepts it (the download scripts/web counts), with
the types browsers insist on (application/wasm for streaming compile), and an ETag so that a
file the browser keeps is only asked about, not sent again."""
import gzip
import http.server
import io
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }
    # One compression per file as it stands; a new build has new times and sizes.
    packed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        st = os.stat(path)
        etag = f'"{st.st_size:x}-{st.st_mtime_ns // 1000000:x}"'
        headers = {"Cache-Control": "no-cache", "ETag": etag, "Vary": "Accept-Encoding"}
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            for k, v in headers.items():
                self.send_header(k, v)
            self.end_headers()
            return None
        with open(path, "rb") as f:
            body = f.read()
        if "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, st.st_mtime_ns, st.st_size)
            if key not in self.packed:
                self.packed[key] = gzip.compress(body, compresslevel=9, mtime=0)
            body = self.packed[key]
            headers["Content-Encoding"] = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers.items():
            self.send_header(k, v)
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        print("usage: web/serve.py SITE_DIR PORT", file=sys.stderr)
        return 2
    site, port = sys.argv[1], int(sys.argv[2])
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"web/serve.py: no index.html in {site}", file=sys.stderr)
        return 2

    def handler(*args, **kwargs):
        return PageHandler(*args, directory=site, **kwargs)

    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
