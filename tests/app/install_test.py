"""`cmake --install` of a build: the executable, its assets, a desktop entry naming the installed
executable and the icon land under the prefix, and the installed game reads the installed assets."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

BUILD_DIR = os.environ.get("SCRUBIN_BUILD_DIR", "")


@unittest.skipUnless(BUILD_DIR, "SCRUBIN_BUILD_DIR names the build to install")
class InstallTest(unittest.TestCase):
    def test_the_installed_game_runs_from_its_own_assets(self):
        with tempfile.TemporaryDirectory() as tmp:
            prefix = pathlib.Path(tmp) / "a prefix"
            subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", str(prefix)], check=True,
                           stdout=subprocess.DEVNULL)
            exe = prefix / "bin" / "scrubin"
            self.assertTrue(os.access(exe, os.X_OK))
            self.assertTrue((prefix / "share/icons/hicolor/scalable/apps/scrubin.svg").is_file())
            entry = (prefix / "share/applications/scrubin.desktop").read_text()
            self.assertIn('Exec="%s"\n' % exe, entry)
            self.assertIn("Icon=scrubin\n", entry)
            assets = prefix / "share/scrubin/assets"
            self.assertTrue((assets / "scenes/BuildList.json").is_file())

            env = {k: v for k, v in os.environ.items() if k != "SCRUBIN_ASSETS"}
            run = [str(exe), "--headless", "--frames", "2", "--data-dir", str(pathlib.Path(tmp) / "data")]
            ok = subprocess.run(run, env=env, cwd=tmp, capture_output=True, text=True)
            self.assertEqual(ok.returncode, 0, ok.stderr + ok.stdout)
            # Without the game's hub scene in the installed copy the game says it is missing from
            # that folder: it did not read the source tree's.
            (assets / "scenes/GameHub.json").rename(assets / "scenes/GameHub.moved")
            gone = subprocess.run(run[:3] + ["20"] + run[4:], env=env, cwd=tmp, capture_output=True, text=True)
            self.assertIn("Scene 'GameHub' not found (scenes/GameHub.json under '%s')" % assets,
                          gone.stdout + gone.stderr)


if __name__ == "__main__":
    sys.exit(unittest.main())
