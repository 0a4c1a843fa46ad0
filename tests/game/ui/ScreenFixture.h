#pragma once
// A runtime with every type registered, a portrait screen, a world-label container bound in the
// project container, and helpers to put authored objects, a camera and a label canvas in the scene.

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/ProjectContext.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/GameTypes.h"
#include "game/ui/WorldUIContainer.h"
#include "game/ui/WorldUIInstaller.h"
#include "game/ui/WorldUIRenderer.h"
#include "tests/common/TestRuntime.h"

#include <memory>
#include <string_view>

namespace ScreenTesting {

using namespace DarirUreDuvideder::WorldUI;

class ScreenTest : public Engine::Testing::RuntimeTest {
 protected:
  ScreenTest() {
    RegisterGameAndEngineTypes();
    runtime->Screen.Width = 540;
    runtime->Screen.Height = 960;
    project = &runtime->Service<Engine::Di::ProjectContext>();
    project->Install(installer);
  }

  // The objects of an authored document (scene format), attached to the active scene; returns the
  // first root.
  Engine::SceneObject& Add(std::string_view json) {
    auto roots = Engine::SceneLoader::LoadText(json, "test.json", Engine::TypeRegistry::Global(),
                                               &runtime->Service<Engine::AssetCache>());
    Engine::SceneObject* first = nullptr;
    for (auto& root : roots) {
      Engine::SceneObject& added = ActiveScene().AddRoot(std::move(root));
      if (first == nullptr) first = &added;
    }
    EXPECT_NE(first, nullptr) << "the document has no objects";
    return *first;
  }

  // The main camera 10 units above the origin, looking straight down.
  Engine::Camera& AddCamera() {
    auto& o = ActiveScene().CreateObject("Camera");
    o.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    o.GetTransform().SetPosition({0, 10, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    return o.AddComponent<Engine::Camera>();
  }

  // A full-screen canvas at the game's reference layout with the label renderer on it.
  WorldUIRenderer& AddLabelCanvas() {
    auto& o = ActiveScene().CreateObject("Labels");
    o.AddComponent<Engine::Ui::Canvas>();
    o.AddComponent<Engine::Ui::CanvasScaler>();
    return o.AddComponent<WorldUIRenderer>();
  }

  WorldUIContainer& Labels() { return *project->GetContainer().Resolve<WorldUIContainer>("test"); }

  WorldUIInstaller installer;
  Engine::Di::ProjectContext* project = nullptr;
};

}  // namespace ScreenTesting
