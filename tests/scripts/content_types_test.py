"""scripts/content-types: the list in docs/ matches the tree, and a stand-in tree shows how types are
placed and counted."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "content-types")

TREE = {
    "game/ui/ControlTypes.cpp": 'registry.Register<AudioManager>("AudioManager");\n'
                                'registry.Register<UserInterfaceManager::AbstractButton>("AbstractButton");\n',
    "game/device/AudioManager.h": "#pragma once\nclass AudioManager : public Engine::Component {\n};\n",
    "game/ui/AbstractButton.h": "#pragma once\nclass AbstractButton;\nclass AbstractButton : public Base {\n};\n",
    "game/toolkit/ToolkitTypes.cpp": 'registry.Register<Utilities::ParameterData>("ParameterData");\n',
    "assets/scenes/Game.scene.json": '{"components": [{"type": "AudioManager"}, {"type": "AudioManager"}]}\n',
    "assets/scenes/sandbox/Try.scene.json": '{"components": [{"type":"AudioManager"}, {"type": "SpriteRenderer"}]}\n',
    "docs/.keep": "",
}


def run(tree, *args):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, *args, root], capture_output=True, text=True, check=False)
        out = os.path.join(root, "docs", "content-types.md")
        written = open(out, encoding="utf-8").read() if os.path.isfile(out) else None
        return result.returncode, result.stderr, written


class ContentTypesTest(unittest.TestCase):
    def test_the_list_in_docs_is_current(self):
        result = subprocess.run([sys.executable, SCRIPT, "--check"], capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_types_sit_where_they_are_declared_and_uses_are_counted_apart(self):
        code, errors, text = run(TREE)
        self.assertEqual(code, 0, errors)
        # Registered in ui/, declared in device/: listed under device/, used by both kinds of content.
        device = text.index("## game/device/")
        self.assertIn("| `AudioManager` | yes | yes |", text[device:text.index("##", device + 3)])
        self.assertIn("| `AbstractButton` | — | — |", text[text.index("## game/ui/"):])
        # The toolkit comes first; unregistered engine types are not listed.
        self.assertLess(text.index("## game/toolkit/"), device)
        self.assertNotIn("SpriteRenderer", text)
        self.assertIn("## In no asset (2)\n\n`AbstractButton`, `ParameterData`", text)

    def test_a_stale_list_fails_the_check(self):
        tree = dict(TREE)
        code, _, text = run(tree)
        tree["docs/content-types.md"] = text
        self.assertEqual(run(tree, "--check")[0], 0)
        tree["assets/scenes/Game.scene.json"] = '{"components": [{"type": "AbstractButton"}]}\n'
        code, errors, _ = run(tree, "--check")
        self.assertEqual(code, 1)
        self.assertIn("docs/content-types.md is stale", errors)


if __name__ == "__main__":
    unittest.main()
