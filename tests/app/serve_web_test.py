"""scripts/serve-web: only the page's files leave the build folder, compressed where the browser
takes gzip, and nothing of the rest of the folder is listed or served."""
import gzip
import http.client
import importlib.machinery
import importlib.util
import os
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

PAGE_FILES = {
    "scrubin.html": ("text/html; charset=utf-8", b"<!doctype html><title>Scrub In</title>" * 50),
    "scrubin.js": ("text/javascript; charset=utf-8", b"var Module = Module || {};\n" * 200),
    "scrubin.wasm": ("application/wasm", b"\0asm\1\0\0\0" + bytes(range(256)) * 40),
    "scrubin.data": ("application/octet-stream", b"fonts and scenes " * 300),
}
PRIVATE_FILES = ["CMakeCache.txt", "build.ninja", "app/main.cpp.o", "web-fonts/DejaVuSans.ttf"]


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = cls.folder.name
        for name, (_, body) in PAGE_FILES.items():
            with open(os.path.join(root, name), "wb") as f:
                f.write(body)
            with open(os.path.join(root, name + ".gz"), "wb") as f:
                f.write(gzip.compress(body))
        for name in PRIVATE_FILES:
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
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

    def request(self, path, method="GET", encoding=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encoding} if encoding is not None else {}
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_the_page_files_go_out_compressed_to_browsers_that_take_gzip(self):
        for name, (kind, original) in PAGE_FILES.items():
            for accept, compressed in (("gzip, deflate, br", True), ("br;q=1, gzip;q=0.5", True),
                                       (None, False), ("identity", False), ("gzip;q=0", False)):
                with self.subTest(name=name, accept=accept):
                    response, body = self.request("/" + name, encoding=accept)
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Type"), kind)
                    self.assertEqual(int(response.getheader("Content-Length")), len(body))
                    self.assertIn("Accept-Encoding", response.getheader("Vary", ""))
                    if compressed:
                        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
                        self.assertEqual(gzip.decompress(body), original)
                    else:
                        self.assertIsNone(response.getheader("Content-Encoding"))
                        self.assertEqual(body, original)

    def test_nothing_else_of_the_build_folder_is_served_or_listed(self):
        paths = ["/" + p for p in PRIVATE_FILES] + [
            "/scrubin.html.gz", "/app/", "/web-fonts/", "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt",
            "/./scrubin.html", "/scrubin.html/", "/SCRUBIN.HTML"]
        for path in paths:
            with self.subTest(path=path):
                response, body = self.request(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"private", body)

    def test_the_root_leads_to_the_page_keeping_the_query_and_lists_nothing(self):
        response, body = self.request("/?scene=Showcase")
        self.assertEqual(response.status, 302)
        self.assertEqual(response.getheader("Location"), "/scrubin.html?scene=Showcase")
        self.assertEqual(body, b"")

    def test_head_answers_with_the_headers_only(self):
        response, body = self.request("/scrubin.wasm", method="HEAD", encoding="gzip")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(body, b"")

    def test_a_gzip_copy_older_than_its_file_is_not_sent(self):
        root = self.folder.name
        fresh = b"rebuilt data " * 100
        path = os.path.join(root, "scrubin.data")
        with open(path, "wb") as f:
            f.write(fresh)
        old = time.time() - 60
        os.utime(path + ".gz", (old, old))
        try:
            response, body = self.request("/scrubin.data", encoding="gzip")
            self.assertIsNone(response.getheader("Content-Encoding"))
            self.assertEqual(body, fresh)
        finally:
            with open(path, "wb") as f:
                f.write(PAGE_FILES["scrubin.data"][1])
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(PAGE_FILES["scrubin.data"][1]))

    def test_the_gzip_header_parser(self):
        for header, accepted in (("gzip", True), ("GZIP", True), ("*", True), ("deflate, gzip;q=0.001", True),
                                 ("gzip;q=0", False), ("gzip;q=0.0", False), ("gzip;q=x", False), ("", False),
                                 (None, False), ("br", False), ("x-gzip", False)):
            with self.subTest(header=header):
                self.assertEqual(serve_web.accepts_gzip(header), accepted)


if __name__ == "__main__":
    unittest.main()
