#pragma once
// The scene an operation test plays in: the game's and the engine's types registered, a scene
// loaded from inline JSON, its "Spawn" object (where instruments appear when an operation starts),
// objects found by path, and the pointer input the operations listen to raised by hand. The
// pointer events belong to the runtime, which every test makes anew, so nothing carries over
// from one test to the next. Header only: the tests that use it link the game.

#include "engine/core/SceneObject.h"
#include "game/GameTypes.h"
#include "game/input/UIInput.h"
#include "tests/common/InlineScene.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace GameTesting {

class OperationSceneTest : public Engine::Testing::RuntimeTest {
 protected:
  OperationSceneTest() { RegisterGameAndEngineTypes(); }

  // Loads `json` as the active scene under the asset name `name`, and finds its spawn point
  // (null when the scene has no "Spawn" object). False, with a failed expectation, when the scene
  // does not load.
  bool LoadScene(const char* json, const std::string& name) {
    const bool loaded = Engine::Testing::LoadInlineScene(*runtime, json, name);
    EXPECT_TRUE(loaded) << name;
    Engine::SceneObject* found = loaded ? ActiveScene().Find("Spawn") : nullptr;
    spawn = found ? &found->GetTransform() : nullptr;
    return loaded;
  }

  // The object at `path` in the active scene; a missing one fails the test.
  Engine::SceneObject& Object(const std::string& path) {
    Engine::SceneObject* o = ActiveScene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  static void Drag(InputType type, float pixels) { UIInput::onDrag.Raise(type, pixels); }
  static void Down() { UIInput::onPointerDown.Raise(); }
  static void Up() { UIInput::onPointerUp.Raise(); }

  Engine::Transform* spawn = nullptr;
};

}  // namespace GameTesting
