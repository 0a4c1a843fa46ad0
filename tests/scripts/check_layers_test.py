"""scripts/check-layers: each layering rule reports the breaking include as file:line and fails
the run; a tree that keeps the rules passes."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")

# A small tree that keeps every rule: core at the bottom, authoring on core, render on both
# (SDL only in its .cpp), the game on render with its folders in order (flow on operations on the
# level hub), the app on the host.
CLEAN = {
    "engine/core/CMakeLists.txt": "scrubin_module(NAME engine_core DEPS glm::glm)\n",
    "engine/core/Scene.h": '#pragma once\n#include "engine/core/Ref.h"\n#include <vector>\n',
    "engine/core/Ref.h": "#pragma once\n",
    "engine/authoring/CMakeLists.txt": "scrubin_module(NAME engine_authoring DEPS engine_core)\n",
    "engine/authoring/TypeRegistry.h": '#pragma once\n#include "engine/core/Scene.h"\n',
    "engine/render/CMakeLists.txt":
        "scrubin_module(NAME engine_render DEPS engine_core engine_authoring PRIVATE PkgConfig::SDL2)\n",
    "engine/render/Sprite.h": '#pragma once\n#include "engine/authoring/TypeRegistry.h"\n#include "engine/core/Ref.h"\n',
    "engine/render/SdlRenderBackend.h": "#pragma once\n",
    "engine/render/SdlRenderBackend.cpp": '#include "engine/render/SdlRenderBackend.h"\n#include <SDL.h>\n',
    "engine/platform/CMakeLists.txt": "scrubin_module(NAME engine_platform DEPS engine_render)\n",
    "engine/platform/Host.h": '#pragma once\n#include "engine/render/SdlRenderBackend.h"\n',
    "game/CMakeLists.txt": "target_link_libraries(game PUBLIC engine_core engine_authoring engine_render)\n",
    "game/level/LevelNotifier.h": '#pragma once\n#include "engine/core/Ref.h"\n',
    "game/flow/Levels.h": '#pragma once\n#include "game/operations/OperationsManager.h"\n',
    "game/operations/OperationsManager.h": '#pragma once\n#include "game/level/LevelNotifier.h"\n',
    "game/ui/Button.cpp": '#include "engine/render/Sprite.h"\n',
    "game/operations/ProgressView.cpp": '#include "game/level/LevelNotifier.h"\n#include "game/ui/Button.h"\n',
    "game/ui/Button.h": '#pragma once\n',
    "game/GameTypes.cpp": '#include "game/flow/Levels.h"\n',
    "app/main.cpp": '#include "engine/platform/Host.h"\n#include "game/flow/Levels.h"\n',
    "tests/common/FuzzBody.h": '#pragma once\n#include "game/flow/Levels.h"\n',
    "tests/game/FlowTest.cpp": '#include "tests/common/FuzzBody.h"\n',
    "bench/Bench.cpp": '#include "tests/common/FuzzBody.h"\n',
    "fuzz/Fuzz.cpp": '#include "tests/common/FuzzBody.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, check=False)
        return result.returncode, result.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        code, errors = run(CLEAN)
        self.assertEqual(code, 0, errors)
        self.assertEqual(errors, "")

    def test_each_broken_rule_names_the_file_and_line(self):
        cases = [
            # (what, file, its text, the line expected, words the message holds)
            ("engine includes game", "engine/render/Sprite.cpp", '#include "engine/render/Sprite.h"\n#include "game/flow/Levels.h"\n',
             2, "the engine includes game/"),
            ("engine includes app", "engine/core/Scene.cpp", '#include "app/CommandLine.h"\n', 1, "the engine includes app/"),
            ("core includes authoring", "engine/core/Scene.cpp", '\n\n#include "engine/authoring/TypeRegistry.h"\n', 3,
             "engine/core includes the authoring module"),
            ("module includes what it does not link", "engine/authoring/Prefab.cpp", '#include "engine/render/Sprite.h"\n', 1,
             "does not list engine_render in its DEPS"),
            ("engine header includes SDL", "engine/render/Texture.h", "#pragma once\n#include <SDL.h>\n", 2,
             "engine header includes SDL"),
            ("game includes SDL", "game/ui/Screen.cpp", '#include <SDL2/SDL_video.h>\n', 1, "the game includes SDL"),
            ("game includes SDL by quotes", "game/ui/Screen.cpp", '#include "SDL.h"\n', 1, "the game includes SDL"),
            ("game includes a host", "game/boot/Boot.cpp", '#include "engine/platform/Host.h"\n', 1, "engine host"),
            ("game includes a backend", "game/boot/Boot.cpp", '#include "engine/render/SdlRenderBackend.h"\n', 1,
             "backend internal"),
            ("game includes app", "game/boot/Boot.cpp", '#include "app/CommandLine.h"\n', 1, "the game includes app/"),
            ("operations include the flow", "game/operations/Op.cpp", '#include "engine/core/Ref.h"\n#include "game/flow/Levels.h"\n',
             2, "game/operations/ includes game/flow/Levels.h, a folder above it"),
            ("an operation kind includes the flow", "game/operations/saw/Saw.h", '#pragma once\n#include "game/flow/Levels.h"\n',
             2, "game/operations/ includes game/flow/Levels.h, a folder above it"),
            ("the hub includes the ui", "game/level/LevelNotifier.h", '#pragma once\n#include "game/ui/Button.h"\n',
             2, "game/level/ includes game/ui/Button.h, a folder above it"),
            ("a folder outside the order", "game/widgets/Knob.cpp", '#include "game/ui/Button.h"\n', 1,
             "game/widgets/ is not in the folder order"),
            ("pointer input includes the operations", "game/input/UIInput.cpp", '#include "game/operations/OperationsManager.h"\n',
             1, "game/input/ includes game/operations/OperationsManager.h, a folder above it"),
            ("a device setting includes the ui", "game/device/AudioManager.cpp", '#include "game/ui/Button.h"\n',
             1, "game/device/ includes game/ui/Button.h, a folder above it"),
            ("the game asks the current runtime", "game/ui/Screen.cpp",
             '#include "game/ui/Button.h"\nvoid F() { Engine::Runtime::Current().Service<Audio>().Mute(); }\n', 2,
             "the game asks Runtime::Current(): take the service from the DI container"),
            ("tests include fuzz", "tests/game/SaveTest.cpp", '#include "fuzz/SaveFuzz.h"\n', 1, "tests/ includes fuzz/"),
            ("bench includes a test folder", "bench/Bench.cpp", '#include "tests/game/Fixture.h"\n', 1,
             "benchmarks share only tests/common"),
            ("app includes tests", "app/main.cpp", '#include "tests/common/FuzzBody.h"\n', 1, "app/ includes tests/"),
        ]
        for what, rel, text, line, words in cases:
            with self.subTest(what):
                tree = dict(CLEAN)
                tree[rel] = text
                code, errors = run(tree)
                self.assertEqual(code, 1, errors)
                self.assertIn(f"{rel}:{line}: ", errors)
                self.assertIn(words, errors)
                self.assertEqual(errors.count(rel + ":"), 1, errors)

    def test_the_knot_of_the_game_layer_is_rejected(self):
        # The loop the game layer once had, in miniature: the flow makes levels, a level tells its target
        # handler, the handler makes buttons, and a button asked the flow for the level.
        tree = dict(CLEAN)
        tree.update({
            "game/flow/FlowManager.h": '#pragma once\n#include "game/flow/Levels.h"\n',
            "game/operations/OperationsManager.cpp": '#include "game/operations/OperationsManager.h"\n'
                                                     '#include "game/targets/OperationTargetHandler.h"\n',
            "game/targets/OperationTargetHandler.h": '#pragma once\n#include "game/targets/TargetButton.h"\n',
            "game/targets/TargetButton.h": '#pragma once\n#include "game/level/LevelNotifier.h"\n',
            "game/targets/TargetButton.cpp": '#include "game/targets/TargetButton.h"\n#include "game/flow/FlowManager.h"\n',
        })
        code, errors = run(tree)
        self.assertEqual(code, 1, errors)
        self.assertIn("game/operations/OperationsManager.cpp:2: game/operations/ includes "
                      "game/targets/OperationTargetHandler.h, a folder above it", errors)
        self.assertIn("game/targets/TargetButton.cpp:2: game/targets/ includes game/flow/FlowManager.h, "
                      "a folder above it", errors)
        self.assertIn("game/flow/FlowManager.h:2: game units in different folders include each other in a cycle", errors)
        self.assertIn("game/flow/FlowManager -> game/flow/Levels -> game/operations/OperationsManager -> "
                      "game/targets/OperationTargetHandler -> game/targets/TargetButton -> game/flow/FlowManager",
                      errors)
        self.assertIn("the game's folders, top first: autoplay/, sandbox/ -> boot/, flow/ ->", errors)

    def test_a_knot_between_folders_of_one_row_is_rejected(self):
        # boot/ and flow/ share a row, so neither include goes upward: only the cycle rule sees it.
        tree = dict(CLEAN)
        tree["game/boot/StartButton.h"] = '#pragma once\n#include "game/flow/Levels.h"\n'
        tree["game/flow/Levels.cpp"] = '#include "game/flow/Levels.h"\n\n#include "game/boot/StartButton.h"\n'
        code, errors = run(tree)
        self.assertEqual(code, 1, errors)
        self.assertIn("game/boot/StartButton.h:2: game units in different folders include each other in a cycle "
                      "(a unit is a header with its .cpp): game/boot/StartButton -> game/flow/Levels -> "
                      "game/boot/StartButton", errors)
        self.assertEqual(len(errors.splitlines()), 2, errors)  # the cycle, and the count line
        self.assertNotIn("a folder above it", errors)

    def test_a_loop_inside_one_folder_and_includes_down_the_rows_pass(self):
        tree = dict(CLEAN)
        tree["game/flow/Camera.h"] = '#pragma once\n#include "game/flow/Activator.h"\n#include "game/save/Save.h"\n'
        tree["game/flow/Activator.cpp"] = '#include "game/flow/Camera.h"\n#include "game/ui/Button.h"\n'
        tree["game/flow/Activator.h"] = '#pragma once\n'
        tree["game/save/Save.h"] = '#pragma once\n#include "game/level/LevelNotifier.h"\n'
        tree["game/autoplay/Player.cpp"] = '#include "game/flow/Camera.h"\n#include "game/operations/OperationsManager.h"\n'
        code, errors = run(tree)
        self.assertEqual(code, 0, errors)

    def test_only_the_composition_root_may_ask_the_current_runtime(self):
        tree = dict(CLEAN)
        ask = "auto& runtime = Engine::Runtime::Current();\n"
        tree["game/boot/GameInstaller.cpp"] = ask
        tree["game/ui/Screen.cpp"] = "// not Runtime::Current(), which components must not ask\nint x = Runtime::HasCurrent();\n"
        code, errors = run(tree)
        self.assertEqual(code, 0, errors)
        # No folder of the game is let off: the save package asks its own runtime too.
        tree["game/save/JsonSaver.cpp"] = ask
        code, errors = run(tree)
        self.assertEqual(code, 1, errors)
        self.assertIn("game/save/JsonSaver.cpp:1: the game asks Runtime::Current()", errors)

    def test_the_game_may_include_only_the_modules_it_links(self):
        tree = dict(CLEAN)
        tree["engine/physics/CMakeLists.txt"] = "scrubin_module(NAME engine_physics DEPS engine_core)\n"
        tree["engine/physics/Physics.h"] = '#pragma once\n#include "engine/core/Ref.h"\n'
        tree["game/ui/Pick.cpp"] = '#include "engine/physics/Physics.h"\n'
        code, errors = run(tree)
        self.assertEqual(code, 1)
        self.assertIn("game/ui/Pick.cpp:1: ", errors)
        self.assertIn("engine_physics", errors)

    def test_module_dependencies_in_a_cycle_fail(self):
        tree = dict(CLEAN)
        tree["engine/core/CMakeLists.txt"] = "scrubin_module(NAME engine_core DEPS engine_render)\n"
        code, errors = run(tree)
        self.assertEqual(code, 1)
        self.assertIn("cycle", errors)
        self.assertIn("engine_core", errors)

    def test_a_listed_module_that_is_never_included_fails(self):
        tree = dict(CLEAN)
        tree["engine/authoring/CMakeLists.txt"] = "scrubin_module(NAME engine_authoring DEPS engine_core engine_render)\n"
        tree["engine/render/CMakeLists.txt"] = "scrubin_module(NAME engine_render DEPS engine_core)\n"
        tree["engine/render/Sprite.h"] = '#pragma once\n#include "engine/core/Ref.h"\n'
        code, errors = run(tree)
        self.assertEqual(code, 1)
        self.assertIn("engine/authoring/CMakeLists.txt", errors)
        self.assertIn("engine_render", errors)


if __name__ == "__main__":
    unittest.main()
