/*
 * Sets up a runtime in the fixture's constructor but leaves the scene to each test. Load must run
 * before Find or Stack, since it fills the manager pointer that both use unchecked. Tests name
 * windows by short name, and Data turns that name into the asset that Find looks up in the
 * manager.
 */
#pragma once
// A runtime on this folder's data (window templates, window assets, small scenes), with the
// scene's window manager at hand and the window list written as "A- B+" (bottom to top, + for a
// shown window).

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "game/GameTypes.h"
#include "game/operations/Operation.h"
#include "game/ui/windows/WindowData.h"
#include "game/ui/windows/WindowsManager.h"
#include "tests/common/TestRuntime.h"

#include <memory>
#include <string>

namespace WindowsTesting {

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;
using DarirUreDuvideder::UserInterfaceManager::WindowsManager;

// The operation of the test patient; levels are completed through the level hub.
class WindowsTestOperation : public Operation {
 public:
  float Progress() const override { return 0; }
  static void Describe(Engine::TypeBuilder<WindowsTestOperation>& t) { t.Base<Operation>(); }

 protected:
  void DoLogic() override {}
};

class WindowsTest : public Engine::Testing::RuntimeTest {
 protected:
  WindowsTest() {
    RegisterGameAndEngineTypes();
    // The registry is global but the fixture is built anew for each test, so this runs once per
    // test.
    Engine::TypeRegistry::Global().Register<WindowsTestOperation>("WindowsTestOperation");
    Prepare();
  }

  void Prepare() {
    // The macro must be a string literal, because it is joined to the path at compile time.
    runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/tests/game/ui/windows/data";
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }

  // A failed ASSERT leaves only this method; the calling test runs on, with manager possibly still
  // null.
  void Load(const std::string& scene) {
    ASSERT_TRUE(runtime->LoadSceneNow(scene));
    container = Engine::SceneManager::FindFirst<Engine::Di::SceneContext>()->GetContainer();
    ASSERT_NE(container, nullptr);
    shared = container->Resolve<IWindowsManager>("test");
    manager = dynamic_cast<WindowsManager*>(shared.get());
    ASSERT_NE(manager, nullptr);
  }

  static std::shared_ptr<WindowData> Data(const std::string& name) {
    return Engine::Assets::Load<WindowData>("windows/" + name + ".json");
  }
  // The temporary pointer from Data lives until the call returns.
  Window* Find(const std::string& name) const { return manager->FindWindow(*Data(name)); }

  std::string Stack() const {
    std::string text;
    for (Window* window : manager->Windows()) {
      // No space comes before the first window, so an empty list gives an empty string.
      if (!text.empty()) text += ' ';
      text += window->Owner().Name() + (window->Owner().ActiveSelf() ? "+" : "-");
    }
    return text;
  }

  Engine::Testing::TempDir dir;
  Engine::Di::Container* container = nullptr;
  // Shares ownership of the object that manager points into.
  std::shared_ptr<IWindowsManager> shared;
  WindowsManager* manager = nullptr;
};

}  // namespace WindowsTesting
