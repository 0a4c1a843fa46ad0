"""The web build's helper scripts: the characters kept in the page's fonts, and the finishing
step that turns the linked page into the site a static host serves."""
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "cmake", "web")


def run(script, *args):
    return subprocess.run([sys.executable, os.path.join(WEB, script), *args], capture_output=True, text=True)


class FontTextTest(unittest.TestCase):
    def test_keeps_every_string_of_the_assets_and_printable_ascii(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "assets", "scenes"))
            with open(os.path.join(root, "assets", "scenes", "Hub.json"), "w", encoding="utf-8") as f:
                json.dump({"objects": [{"components": [{"type": "Text", "_text": "Niveau 3 · Opération réussie"}]}],
                           "title": ["Größe", {"label": "¡Hola!"}]}, f, ensure_ascii=False)
            with open(os.path.join(root, "assets", "notes.txt"), "w", encoding="utf-8") as f:
                f.write("ignored: Ω")
            with open(os.path.join(root, "assets", "broken.json"), "w", encoding="utf-8") as f:
                f.write("{ not json")
            out = os.path.join(root, "chars.txt")
            result = run("font-text.py", out, os.path.join(root, "assets"))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("broken.json", result.stderr, "a file that does not parse is named")
            with open(out, encoding="utf-8") as f:
                text = f.read()
            for c in "·éöß¡" + "".join(chr(c) for c in range(0x20, 0x7F)) + "…":
                self.assertIn(c, text)
            self.assertNotIn("Ω", text, "only JSON files hold texts the game shows")
            self.assertEqual(len(text), len(set(text)), "each character once")

            # Unchanged texts leave the file alone, so the fonts are not subset again.
            before = os.path.getmtime(out)
            os.utime(out, (before - 100, before - 100))
            self.assertEqual(run("font-text.py", out, os.path.join(root, "assets")).returncode, 0)
            self.assertEqual(os.path.getmtime(out), before - 100)


SOURCE = os.path.join(HERE, "..", "..")
PAGE = ("<html><body><!--SCRUBIN_PICTURE--><script>var build = /*SCRUBIN_DOWNLOADS*/{};</script>"
        "<template>{{{ SCRIPT }}}</template></body></html>")


def read_json_after(text, marker):
    start = text.index(marker) + len(marker)
    return json.JSONDecoder().raw_decode(text[start:])[0]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class FinishPageTest(unittest.TestCase):
    def build(self, root, wasm=b"\0asm" * 100):
        files = {"scrubin.js": b"var Module;" * 10, "scrubin.wasm": wasm, "scrubin.data": b"d" * 777}
        for name, body in files.items():
            with open(os.path.join(root, name), "wb") as f:
                f.write(body)
        with open(os.path.join(root, "scrubin.html"), "w", encoding="utf-8") as f:
            f.write(PAGE)
        result = run("finish-page.py", root, "scrubin", SOURCE)
        self.assertEqual(result.returncode, 0, result.stderr)
        return files

    def test_finishes_a_site_a_static_host_can_serve_as_it_is(self):
        with tempfile.TemporaryDirectory() as root:
            files = self.build(root)
            site = os.path.join(root, "site")
            with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
                html = f.read()
            downloads = read_json_after(html, "/*SCRUBIN_DOWNLOADS*/")
            self.assertIn('<svg class="picture"', html, "the game's picture is in the page itself")
            for kind in ("js", "wasm", "data"):
                name = downloads[kind if kind != "js" else "script"]
                self.assertRegex(name, r"^scrubin\.[0-9a-f]{12}\." + kind + "$")
                with open(os.path.join(site, name), "rb") as f:
                    self.assertEqual(f.read(), files["scrubin." + kind])
                self.assertEqual(downloads["sizes"][name], len(files["scrubin." + kind]))

            with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
                manifest = json.load(f)
            for key, value in (("name", "Scrub In"), ("display", "fullscreen"), ("orientation", "portrait"),
                               ("start_url", "./"), ("theme_color", "#10252b")):
                self.assertEqual(manifest[key], value, key)
            with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
                worker = read_json_after(f.read(), "/*SCRUBIN_WORKER*/")
            self.assertRegex(worker["version"], r"^[0-9a-f]{12}$")
            drawn = ["icon-192.png", "apple-touch-icon.png", "favicon.ico"] if shutil.which("convert") else []
            for needed in ["./", downloads["script"], downloads["wasm"], downloads["data"], "manifest.webmanifest"] + drawn:
                self.assertIn(needed, worker["files"])
            for name in worker["files"][1:]:
                self.assertTrue(os.path.isfile(os.path.join(site, name)), name)

            for name in os.listdir(site):
                if name.endswith((".html", ".js", ".wasm", ".data", ".webmanifest")):
                    with open(os.path.join(site, name), "rb") as f, gzip.open(os.path.join(site, name + ".gz")) as g:
                        self.assertEqual(g.read(), f.read(), name)
                    for packed in (name + ".gz", name + ".br") if shutil.which("brotli") else (name + ".gz",):
                        self.assertGreaterEqual(os.path.getmtime(os.path.join(site, packed)),
                                                os.path.getmtime(os.path.join(site, name)),
                                                f"{packed} looks older than its file to a server")
            self.assertFalse([n for n in os.listdir(site) if n.endswith(".part")], "no half-written copies left")
            if not shutil.which("convert"):
                self.assertEqual(manifest["icons"], [], "no icons are named without a tool to draw them")
                return
            for icon in manifest["icons"]:
                width, height = png_size(os.path.join(site, icon["src"]))
                self.assertEqual(f"{width}x{height}", icon["sizes"], icon["src"])
            sizes = {icon["sizes"] for icon in manifest["icons"]}
            self.assertTrue({"192x192", "512x512"} <= sizes, sizes)
            self.assertIn("maskable", {icon["purpose"] for icon in manifest["icons"]})
            self.assertEqual(png_size(os.path.join(site, "apple-touch-icon.png")), (180, 180))
            with open(os.path.join(site, "favicon.ico"), "rb") as f:
                self.assertEqual(f.read(4), b"\0\0\1\0", "an icon file")

    def test_a_new_build_gets_new_names_and_a_new_worker_and_the_old_files_go(self):
        with tempfile.TemporaryDirectory() as root:
            self.build(root)
            site = os.path.join(root, "site")
            with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
                first = read_json_after(f.read(), "/*SCRUBIN_WORKER*/")
            old_wasm = [n for n in os.listdir(site) if n.endswith(".wasm")]
            self.build(root, wasm=b"\0asm" * 101)
            with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
                second = read_json_after(f.read(), "/*SCRUBIN_WORKER*/")
            self.assertNotEqual(first["version"], second["version"])
            now = os.listdir(site)
            self.assertEqual(len([n for n in now if n.endswith(".wasm")]), 1)
            self.assertNotIn(old_wasm[0], now)
            self.assertNotIn(old_wasm[0] + ".gz", now)
            self.assertEqual(len([n for n in now if n.endswith(".js") and n.startswith("scrubin.")]), 1,
                             "an unchanged file keeps its one name")

    def test_a_page_without_its_places_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            for name in ("scrubin.js", "scrubin.wasm", "scrubin.data"):
                with open(os.path.join(root, name), "wb") as f:
                    f.write(b"x")
            with open(os.path.join(root, "scrubin.html"), "w", encoding="utf-8") as f:
                f.write("<html></html>")
            result = run("finish-page.py", root, "scrubin", SOURCE)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("no place for the downloads", result.stderr)


if __name__ == "__main__":
    unittest.main()
