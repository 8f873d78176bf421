"""The site server as a real process: what it serves, what it refuses, its headers, gzip and https."""

import gzip
import http.client
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402


def request(url, path, headers=None, context=None):
    """(status, headers, body) of one GET with the raw path, which http.client sends unchanged."""
    scheme, rest = url.split("://")
    host, port = rest.strip("/").rsplit(":", 1)
    if scheme == "https":
        connection = http.client.HTTPSConnection(host, int(port), timeout=30, context=context)
    else:
        connection = http.client.HTTPConnection(host, int(port), timeout=30)
    try:
        connection.request("GET", path, headers=headers or {})
        answer = connection.getresponse()
        return answer.status, {name.lower(): value for name, value in answer.getheaders()}, answer.read()
    finally:
        connection.close()


def run_server(*arguments):
    """Starts the server expecting it to fail at once; returns (exit status, error output)."""
    finished = subprocess.run([sys.executable, harness.SERVER_SCRIPT, "--port", "0", *arguments],
                              capture_output=True, text=True, timeout=30)
    return finished.returncode, finished.stderr


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="twintilt-server-")
        site = os.path.join(cls.scratch, "site")
        os.makedirs(os.path.join(site, "icons"))
        cls.files = {
            "index.html": b"<!doctype html><title>twintilt</title>" + b" " * 600,
            "twintilt.js": b"console.log('game');" * 100,
            "twintilt.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 8,
            "manifest.webmanifest": b'{"name": "twintilt"}',
            "sw.js": b"self.addEventListener('fetch', () => {});",
            "icons/index.html": b"icons",
        }
        for name, content in cls.files.items():
            with open(os.path.join(site, name), "wb") as file:
                file.write(content)
        with open(os.path.join(cls.scratch, "secret.txt"), "wb") as file:
            file.write(b"not for the web")
        os.symlink(os.path.join(site, "twintilt.js"), os.path.join(site, "inside-link.js"))
        os.symlink(os.path.join(cls.scratch, "secret.txt"), os.path.join(site, "outside-link.txt"))
        os.symlink(cls.scratch, os.path.join(site, "outside-folder"))
        cls.site = site
        cls.server = harness.Site(site)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_serves_only_files_inside_the_site(self):
        cases = [
            ("/", 200, self.files["index.html"]),
            ("/index.html?autoplay=1", 200, self.files["index.html"]),
            ("/icons/", 200, self.files["icons/index.html"]),
            ("/./twintilt.js", 200, self.files["twintilt.js"]),
            ("/inside-link.js", 200, self.files["twintilt.js"]),
            ("/../secret.txt", 400, None),
            ("/icons/../../secret.txt", 400, None),
            ("/%2e%2e/secret.txt", 400, None),
            ("/..%2fsecret.txt", 400, None),
            ("/icons%5c..%5c..%5csecret.txt", 400, None),
            ("/twintilt.js%00.png", 400, None),
            ("/outside-link.txt", 403, None),
            ("/outside-folder/secret.txt", 403, None),
            ("/missing.js", 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                got_status, _, got_body = request(self.server.url, path)
                self.assertEqual(got_status, status)
                if body is not None:
                    self.assertEqual(got_body, body)
                else:
                    self.assertNotIn(b"not for the web", got_body)

    def test_content_types_and_revalidation(self):
        cases = [
            ("/twintilt.wasm", "application/wasm"),
            ("/manifest.webmanifest", "application/manifest+json"),
            ("/twintilt.js", "text/javascript; charset=utf-8"),
            ("/sw.js", "text/javascript; charset=utf-8"),
            ("/index.html", "text/html; charset=utf-8"),
        ]
        for path, content_type in cases:
            with self.subTest(path=path):
                status, headers, _ = request(self.server.url, path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], content_type)
                # A new build (above all a new service worker) must be seen on the next visit.
                self.assertEqual(headers["cache-control"], "no-cache")
                status, _, body = request(self.server.url, path, {"If-None-Match": headers["etag"]})
                self.assertEqual((status, body), (304, b""))

    def test_gzip_only_when_accepted(self):
        status, headers, body = request(self.server.url, "/twintilt.wasm", {"Accept-Encoding": "br, gzip"})
        self.assertEqual((status, headers.get("content-encoding")), (200, "gzip"))
        self.assertEqual(gzip.decompress(body), self.files["twintilt.wasm"])
        self.assertLess(len(body), len(self.files["twintilt.wasm"]))
        self.assertEqual(int(headers["content-length"]), len(body))
        for accept in ({}, {"Accept-Encoding": "gzip;q=0"}, {"Accept-Encoding": "identity"}):
            with self.subTest(accept=accept):
                status, headers, body = request(self.server.url, "/twintilt.wasm", accept)
                self.assertNotIn("content-encoding", headers)
                self.assertEqual(body, self.files["twintilt.wasm"])

    def test_https_with_the_given_certificate(self):
        certificate = os.path.join(self.scratch, "cert.pem")
        key = os.path.join(self.scratch, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                        certificate], check=True, capture_output=True, timeout=60)
        server = harness.Site(self.site, ["--tls", certificate, key])
        try:
            self.assertTrue(server.url.startswith("https://127.0.0.1:"), server.url)
            context = ssl.create_default_context(cafile=certificate)
            status, _, body = request(server.url, "/", context=context)
            self.assertEqual((status, body), (200, self.files["index.html"]))
        finally:
            server.close()
        status, error = run_server("--site", self.site, "--tls", certificate, certificate)
        self.assertEqual(status, 2)
        self.assertIn("cannot use the certificate", error)

    def test_refuses_to_start_without_a_site_or_a_port(self):
        status, error = run_server("--site", os.path.join(self.scratch, "no-such-site"))
        self.assertEqual(status, 2)
        self.assertIn("has no index.html", error)
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            finished = subprocess.run([sys.executable, harness.SERVER_SCRIPT, "--site", self.site, "--port",
                                       str(taken.getsockname()[1])], capture_output=True, text=True, timeout=30)
        self.assertEqual(finished.returncode, 2)
        self.assertIn("cannot listen on 127.0.0.1 port", finished.stderr)
        status, error = run_server("--site", self.site, "--port", "70000")
        self.assertEqual(status, 2)
        self.assertIn("not a TCP port", error)


if __name__ == "__main__":
    unittest.main()
