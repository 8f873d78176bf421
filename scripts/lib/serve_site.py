#!/usr/bin/env python3
"""Serves the built web game (build/web/site) over http or https.

Only files inside the site folder are served: a path with a '..' part is refused, and so is a symlink
whose target lies outside the folder. Every answer asks the browser to revalidate (Cache-Control:
no-cache), so a new build is seen on the next visit; offline play is the service worker's job. Text and
wasm files are sent gzipped to browsers that accept it.
"""

import argparse
import email.utils
import gzip
import http.server
import os
import socket
import ssl
import sys
import threading
import urllib.parse

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm", ".data", ".svg", ".txt"}
# Below this gzip saves less than its own header costs.
MIN_COMPRESSED_SIZE = 512


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def version_string(self):
        return "twintilt-site"

    def do_GET(self):
        self._answer(send_body=True)

    def do_HEAD(self):
        self._answer(send_body=False)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)

    def _answer(self, send_body):
        path, status = self._resolve(self.path)
        if path is None:
            self._refuse(status, send_body)
            return
        stat = os.stat(path)
        extension = os.path.splitext(path)[1].lower()
        encoding = None
        if extension in COMPRESSIBLE and stat.st_size >= MIN_COMPRESSED_SIZE and self._accepts_gzip():
            encoding = "gzip"
        etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-gz" if encoding else "")
        if etag in [tag.strip() for tag in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self._send_cache_headers(etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = self.server.body(path, stat, encoding)
        self.send_response(200)
        self.send_header("Content-Type", CONTENT_TYPES.get(extension, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self._send_cache_headers(etag)
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _send_cache_headers(self, etag):
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def _accepts_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, parameters = part.strip().partition(";")
            if name.strip().lower() == "gzip" and parameters.replace(" ", "") not in ("q=0", "q=0.0"):
                return True
        return False

    def _resolve(self, raw_path):
        """The file a request names, or (None, status) when it names nothing that may be served."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(raw_path).path)
        if "\0" in path or "\\" in path:
            return None, 400
        parts = [part for part in path.split("/") if part not in ("", ".")]
        if ".." in parts:
            return None, 400
        site = self.server.site
        candidate = os.path.join(site, *parts)
        if os.path.isdir(candidate):
            candidate = os.path.join(candidate, "index.html")
        real = os.path.realpath(candidate)
        if os.path.commonpath([real, site]) != site:
            return None, 403
        if not os.path.isfile(real):
            return None, 404
        return real, 200

    def _refuse(self, status, send_body):
        body = ("%d %s\n" % (status, http.HTTPStatus(status).phrase)).encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if send_body:
            self.wfile.write(body)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, site, quiet):
        if ":" in address[0]:
            self.address_family = socket.AF_INET6
        super().__init__(address, SiteHandler)
        self.site = site
        self.quiet = quiet
        self._compressed = {}
        self._lock = threading.Lock()

    def body(self, path, stat, encoding):
        with open(path, "rb") as file:
            data = file.read()
        if encoding != "gzip":
            return data
        # Compressing the 1 MB wasm on every request would slow each visit; a changed file has a new key.
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self._lock:
            cached = self._compressed.get(key)
        if cached is None:
            cached = gzip.compress(data, compresslevel=9, mtime=0)
            with self._lock:
                self._compressed[key] = cached
        return cached


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="serve_site", description="Serves the built web game.")
    parser.add_argument("--site", required=True, help="the folder to serve (build/web/site)")
    parser.add_argument("--port", type=int, default=8080, help="TCP port, 0 for a free one (default 8080)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"), help="serve https with this certificate")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    arguments = parser.parse_args(argv)
    if not 0 <= arguments.port <= 65535:
        parser.error("--port %d is not a TCP port (0 to 65535)" % arguments.port)
    return arguments


def main(argv):
    arguments = parse_arguments(argv)
    site = os.path.realpath(arguments.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("serve_site: %s has no index.html: build it first (scripts/web)" % arguments.site, file=sys.stderr)
        return 2
    try:
        server = SiteServer((arguments.host, arguments.port), site, arguments.quiet)
    except OSError as error:
        print("serve_site: cannot listen on %s port %d: %s" % (arguments.host, arguments.port, error.strerror),
              file=sys.stderr)
        return 2
    scheme = "http"
    if arguments.tls:
        certificate, key = arguments.tls
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        try:
            context.load_cert_chain(certificate, key)
        except (OSError, ssl.SSLError) as error:
            print("serve_site: cannot use the certificate %s with the key %s: %s" % (certificate, key, error),
                  file=sys.stderr)
            return 2
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host, port = server.server_address[:2]
    shown_host = "[%s]" % host if ":" in host else host
    print("%s://%s:%d/" % (scheme, shown_host, port), flush=True)
    if not arguments.tls and host not in ("127.0.0.1", "::1", "localhost"):
        # Browsers grant both only to https pages or to pages of the machine itself.
        print("serve_site: without --tls, other devices get no motion sensors and no offline play",
              file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
