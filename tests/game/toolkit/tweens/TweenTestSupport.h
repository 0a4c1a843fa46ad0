#pragma once
// Fixture of the tween component tests: a runtime with a hand-driven clock and a registry of the
// UI and tween types, into which tests load small authored scenes.

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTypes.h"
#include "game/toolkit/tweens/TweenComponentTypes.h"
#include "tests/common/TestRuntime.h"

#include <string>

namespace TweenTesting {

class TweenComponentTest : public Engine::Testing::RuntimeTest {
 protected:
  TweenComponentTest() {
    // Steps of whole seconds read better than frame counts; keep the clock from clamping them.
    runtime->GetClock().MaximumDeltaTime = 10;
    Engine::Ui::RegisterUiTypes(registry);
    RegisterTweenTypes(registry);
  }

  // Loads the comma-separated objects of a scene file into the active scene (creation hooks run).
  void Load(const std::string& objects) {
    Engine::AssetCache assets(dir.Path(), registry);
    for (auto& root :
         Engine::SceneLoader::LoadText(R"({"objects": [)" + objects + "]}", "tweens-test.json", registry, &assets))
      ActiveScene().AddRoot(std::move(root));
  }

  Engine::SceneObject& Object(const std::string& path) {
    Engine::SceneObject* o = ActiveScene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  Engine::Vec3 Position(const std::string& path) { return Object(path).GetTransform().LocalPosition(); }
  std::size_t ActiveTweens() { return Engine::TweenManager::Of(*runtime).ActiveCount(); }

  Engine::Testing::TempDir dir;
  Engine::TypeRegistry registry;
};

inline void ExpectVec(const Engine::Vec3& actual, const Engine::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace TweenTesting
