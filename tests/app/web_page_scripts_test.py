"""The web build's helper scripts: the characters kept in the page's fonts, and the finishing
step that writes the download sizes into the page and a gzip copy beside each file."""
import gzip
import json
import os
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


class FinishPageTest(unittest.TestCase):
    def test_writes_the_download_sizes_into_the_page_and_a_gzip_copy_of_every_file(self):
        with tempfile.TemporaryDirectory() as root:
            files = {"scrubin.js": b"var Module;" * 10, "scrubin.wasm": b"\0asm" * 100, "scrubin.data": b"d" * 777}
            for name, body in files.items():
                with open(os.path.join(root, name), "wb") as f:
                    f.write(body)
            with open(os.path.join(root, "scrubin.html"), "w", encoding="utf-8") as f:
                f.write("<script>var sizes = /*SCRUBIN_DOWNLOAD_SIZES*/{};</script>")
            result = run("finish-page.py", root, "scrubin")
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(root, "scrubin.html"), encoding="utf-8") as f:
                html = f.read()
            start = html.index("/*SCRUBIN_DOWNLOAD_SIZES*/") + len("/*SCRUBIN_DOWNLOAD_SIZES*/")
            sizes = json.JSONDecoder().raw_decode(html[start:])[0]
            self.assertEqual(sizes, {name: len(body) for name, body in files.items()})
            for name in list(files) + ["scrubin.html"]:
                with open(os.path.join(root, name), "rb") as f, gzip.open(os.path.join(root, name + ".gz")) as g:
                    self.assertEqual(g.read(), f.read(), name)
            self.assertFalse([n for n in os.listdir(root) if n.endswith(".part")], "no half-written copies left")

    def test_a_page_without_the_place_for_the_sizes_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "scrubin.html"), "w", encoding="utf-8") as f:
                f.write("<html></html>")
            result = run("finish-page.py", root, "scrubin")
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("no place for the download sizes", result.stderr)


if __name__ == "__main__":
    unittest.main()
