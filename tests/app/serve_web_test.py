"""scripts/serve-web: answers as a static host set up for the game: only the site folder's own
files by their types, compressed where the browser takes it (brotli first), the content-stamped
downloads kept for good and everything else asked for again with a strong validator; a port in use
is one line, not a traceback."""
import gzip
import http.client
import importlib.machinery
import importlib.util
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "serve-web")


def load_serve_web():
    loader = importlib.machinery.SourceFileLoader("serve_web", SCRIPT)
    spec = importlib.util.spec_from_loader("serve_web", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


serve_web = load_serve_web()

# name: (type, body, kept for good)
SITE_FILES = {
    "index.html": ("text/html; charset=utf-8", b"<!doctype html><title>Scrub In</title>" * 50, False),
    "scrubin.0123456789ab.js": ("text/javascript; charset=utf-8", b"var Module = Module || {};\n" * 200, True),
    "scrubin.0123456789ab.wasm": ("application/wasm", b"\0asm\1\0\0\0" + bytes(range(256)) * 40, True),
    "scrubin.ba9876543210.data": ("application/octet-stream", b"fonts and scenes " * 300, True),
    "sw.js": ("text/javascript; charset=utf-8", b"self.addEventListener('fetch', () => {});\n" * 20, False),
    "manifest.webmanifest": ("application/manifest+json", b'{"name": "Scrub In"}', False),
    "icon-192.png": ("image/png", b"\x89PNG\r\n\x1a\n" + bytes(300), False),
    "favicon.ico": ("image/x-icon", b"\0\0\1\0" + bytes(200), False),
}
# Files with a stand-in brotli copy (the test needs no brotli module: the bytes are only compared).
BROTLI = {"index.html", "scrubin.0123456789ab.wasm"}
PRIVATE_FILES = ["CMakeCache.txt", "build.ninja", "app/main.cpp.o", "web-fonts/DejaVuSans.ttf", ".hidden.js"]


def address(name):
    return "/" if name == "index.html" else "/" + name


def brotli_stand_in(body):
    return b"BR:" + body[::-1]


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = cls.folder.name
        for name, (_, body, _) in SITE_FILES.items():
            with open(os.path.join(root, name), "wb") as f:
                f.write(body)
            with open(os.path.join(root, name + ".gz"), "wb") as f:
                f.write(gzip.compress(body))
            if name in BROTLI:
                with open(os.path.join(root, name + ".br"), "wb") as f:
                    f.write(brotli_stand_in(body))
        for name in PRIVATE_FILES:
            os.makedirs(os.path.dirname(os.path.join(root, name)) or root, exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write("private")
        cls.server = serve_web.make_server(root, port=0, quiet=True)
        cls.port = cls.server.server_address[1]
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.folder.cleanup()

    def request(self, path, method="GET", encoding=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        sent = dict(headers or {})
        if encoding is not None:
            sent["Accept-Encoding"] = encoding
        connection.request(method, path, headers=sent)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_each_file_goes_out_by_its_type_in_the_best_encoding_the_browser_takes(self):
        for name, (kind, original, _) in SITE_FILES.items():
            for accept, expected in (("gzip, deflate, br", "br"), ("br;q=1, gzip;q=0.5", "br"),
                                     ("gzip, br;q=0", "gzip"), ("gzip", "gzip"), (None, None),
                                     ("identity", None), ("gzip;q=0", None)):
                if expected == "br" and name not in BROTLI:
                    expected = "gzip"
                with self.subTest(name=name, accept=accept):
                    response, body = self.request(address(name), encoding=accept)
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Type"), kind)
                    self.assertEqual(int(response.getheader("Content-Length")), len(body))
                    self.assertIn("Accept-Encoding", response.getheader("Vary", ""))
                    self.assertEqual(response.getheader("Content-Encoding"), expected)
                    if expected == "br":
                        self.assertEqual(body, brotli_stand_in(original))
                    elif expected == "gzip":
                        self.assertEqual(gzip.decompress(body), original)
                    else:
                        self.assertEqual(body, original)

    def test_stamped_downloads_are_kept_for_good_and_the_rest_is_revalidated(self):
        for name, (_, _, kept) in SITE_FILES.items():
            with self.subTest(name=name):
                response, _ = self.request(address(name), encoding="gzip")
                control = response.getheader("Cache-Control")
                if kept:
                    self.assertIn("immutable", control)
                    self.assertIn("max-age=31536000", control)
                else:
                    self.assertEqual(control, "no-cache")
                etag = response.getheader("ETag")
                self.assertRegex(etag, r'^"[0-9a-f]+"$', "a strong validator")
                again, body = self.request(address(name), encoding="gzip", headers={"If-None-Match": etag})
                self.assertEqual(again.status, 304)
                self.assertEqual(body, b"")
                self.assertEqual(again.getheader("ETag"), etag)
                # Another encoding is another representation: its validator differs.
                plain, _ = self.request(address(name), encoding="identity", headers={"If-None-Match": etag})
                self.assertEqual(plain.status, 200)
                self.assertNotEqual(plain.getheader("ETag"), etag)

    def test_a_changed_file_is_sent_again_to_a_browser_holding_the_old_validator(self):
        path = os.path.join(self.folder.name, "manifest.webmanifest")
        first, _ = self.request("/manifest.webmanifest")
        try:
            with open(path, "wb") as f:
                f.write(b'{"name": "Scrub In", "display": "fullscreen"}')
            response, body = self.request("/manifest.webmanifest", headers={"If-None-Match": first.getheader("ETag")})
            self.assertEqual(response.status, 200)
            self.assertIn(b"fullscreen", body)
        finally:
            with open(path, "wb") as f:
                f.write(SITE_FILES["manifest.webmanifest"][1])
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(SITE_FILES["manifest.webmanifest"][1]))

    def test_nothing_else_of_the_folder_is_served_or_listed(self):
        paths = ["/" + p for p in PRIVATE_FILES] + [
            "/index.html.gz", "/scrubin.0123456789ab.wasm.br", "/app/", "/web-fonts/", "/../CMakeCache.txt",
            "/%2e%2e/CMakeCache.txt", "/./index.html", "/index.html/", "/INDEX.HTML", "/missing.js", "//etc/passwd"]
        for path in paths:
            with self.subTest(path=path):
                response, body = self.request(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"private", body)

    def test_the_root_is_the_page_and_its_old_names_lead_to_it_keeping_the_query(self):
        response, body = self.request("/?scene=Showcase", encoding="identity")
        self.assertEqual(response.status, 200)
        self.assertEqual(body, SITE_FILES["index.html"][1])
        for old in ("/scrubin.html", "/index.html"):
            with self.subTest(old=old):
                response, body = self.request(old + "?scene=Showcase")
                self.assertEqual(response.status, 301)
                self.assertEqual(response.getheader("Location"), "/?scene=Showcase")
                self.assertEqual(body, b"")

    def test_head_answers_with_the_headers_only(self):
        response, body = self.request("/scrubin.0123456789ab.wasm", method="HEAD", encoding="gzip")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(body, b"")

    def test_a_compressed_copy_older_than_its_file_is_not_sent(self):
        root = self.folder.name
        fresh = b"<!doctype html><title>rebuilt</title>" * 40
        path = os.path.join(root, "index.html")
        with open(path, "wb") as f:
            f.write(fresh)
        old = time.time() - 60
        os.utime(path + ".gz", (old, old))
        os.utime(path + ".br", (old, old))
        try:
            response, body = self.request("/", encoding="gzip, br")
            self.assertIsNone(response.getheader("Content-Encoding"))
            self.assertEqual(body, fresh)
        finally:
            original = SITE_FILES["index.html"][1]
            with open(path, "wb") as f:
                f.write(original)
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(original))
            with open(path + ".br", "wb") as f:
                f.write(brotli_stand_in(original))

    def test_the_encoding_header_parser(self):
        for header, encoding, accepted in (
                ("gzip", "gzip", True), ("GZIP", "gzip", True), ("*", "gzip", True),
                ("deflate, gzip;q=0.001", "gzip", True), ("gzip;q=0", "gzip", False), ("gzip;q=0.0", "gzip", False),
                ("gzip;q=x", "gzip", False), ("", "gzip", False), (None, "gzip", False), ("br", "gzip", False),
                ("x-gzip", "gzip", False), ("gzip, deflate, br, zstd", "br", True), ("br;q=0", "br", False)):
            with self.subTest(header=header, encoding=encoding):
                self.assertEqual(serve_web.accepts(header, encoding), accepted)


class ServeWebCommandTest(unittest.TestCase):
    def test_a_port_in_use_is_one_line_naming_the_option(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "index.html"), "w") as f:
                f.write("<!doctype html>")
            with socket.socket() as taken:
                taken.bind(("127.0.0.1", 0))
                taken.listen(1)
                port = taken.getsockname()[1]
                result = subprocess.run([sys.executable, SCRIPT, "--dir", root, "--port", str(port)],
                                        capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertNotIn("Traceback", result.stderr)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn(f"port {port} is in use", lines[0])
        self.assertIn("--port", lines[0])

    @unittest.skipUnless(shutil.which("openssl"), "needs openssl to make a certificate")
    def test_with_a_certificate_it_serves_https_and_a_bad_one_is_one_line(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "index.html"), "w") as f:
                f.write("<!doctype html><title>Scrub In</title>")
            cert, key = os.path.join(root, "cert.pem"), os.path.join(root, "key.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=localhost", "-keyout", key, "-out", cert], check=True, capture_output=True)
            server = serve_web.make_server(root, port=0, quiet=True, cert=cert, key=key)
            thread = threading.Thread(target=server.serve_forever, daemon=True)
            thread.start()
            try:
                context = ssl.create_default_context(cafile=cert)
                context.check_hostname = False
                connection = http.client.HTTPSConnection("127.0.0.1", server.server_address[1], timeout=10,
                                                         context=context)
                connection.request("GET", "/")
                response = connection.getresponse()
                self.assertEqual(response.status, 200)
                self.assertIn(b"Scrub In", response.read())
                connection.close()
            finally:
                server.shutdown()
                server.server_close()
            result = subprocess.run([sys.executable, SCRIPT, "--dir", root, "--port", "0", "--cert", key],
                                    capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 1)
            self.assertNotIn("Traceback", result.stderr)
            self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
            self.assertIn("certificate", result.stderr)

    def test_a_missing_build_says_what_to_run(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, SCRIPT, "--dir", root, "--port", "0"],
                                    capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertIn("make web", result.stderr)


if __name__ == "__main__":
    unittest.main()
