/*
 * Boots the game from the first scene of its build list to the hub and pins the parts that path
 * relies on: the order of states, scene loads with callbacks, the project container and the
 * bootstrapper that outlives scene changes. Most tests use the real runtime and step frames until
 * a load has finished, reading the log as a trace of what ran. The state machine test swaps in a
 * loader that calls back at once, so a whole chain of transitions happens inside one call.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ProjectContext.h"
#include "engine/sdk/Sdk.h"
#include "engine/tasks/Tasks.h"
#include "game/GameTypes.h"
#include "game/boot/GameBootstrapper.h"
#include "game/boot/ProjectSetup.h"
#include "game/boot/ProjectStateMachine.h"
#include "game/boot/SceneField.h"
#include "game/boot/SceneLoader.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>

using namespace CodeBase::Infrastructure;
using namespace CodeBase::Infrastructure::States;

namespace {

class BootTest : public Engine::Testing::RuntimeTest {
 protected:
  BootTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    // Loaded here because the tests open the first scene by its place in this list and later ones
    // by name.
    runtime->LoadBuildList(runtime->AssetsRoot + "/scenes/BuildList.json");
  }
  // The boot lines in the order they were logged.
  std::vector<std::string> BootLines() const {
    std::vector<std::string> out;
    // Keeps only lines that begin with a state's name, so unrelated log output cannot disturb the
    // exact comparison of the boot order.
    for (const auto& line : log.Lines())
      if (line.rfind("BootstrapState", 0) == 0 || line.rfind("LoadLevelState", 0) == 0) out.push_back(line);
    return out;
  }
  // Used to show that a second bootstrapper is not left behind when a scene that would create one
  // is loaded again.
  int Bootstrappers() {
    std::vector<GameBootstrapper*> all;
    Engine::SceneManager::FindAll(all, true);
    return static_cast<int>(all.size());
  }
  Engine::Testing::TempDir dir;
};

// Hosts frame tasks on a plain component of the test scene.
struct TestRunner : ICoroutineRunner {
  // Must be set before the first load that starts a task, since StartCoroutine dereferences it.
  // The task is bound to this component, so the component has to live as long as the load.
  Engine::Component* Host = nullptr;
  Engine::TaskHandle StartCoroutine(Engine::FrameTask coroutine) override {
    return Engine::StartTask(*Host, std::move(coroutine));
  }
};

}  // namespace

TEST_F(BootTest, BootsThroughTheFirstScenesIntoTheGameScene) {
  ASSERT_TRUE(InstallProjectContext(*runtime));
  ASSERT_TRUE(runtime->LoadSceneNow(runtime->BuildList[0]));
  // Allows up to 30 frames but stops once the hub is active. A boot that stalls leaves the loop
  // quietly and is caught by the scene name check below.
  for (int i = 0; i < 30 && Engine::SceneManager::ActiveSceneName() != "GameHub"; ++i) Frames(1);
  // The scene becoming active does not yet mean the load callback has run; these frames let the
  // final OnLoaded line reach the log.
  Frames(2);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "GameHub");
  EXPECT_EQ(BootLines(),
            (std::vector<std::string>{"BootstrapState constructor", "BootstrapState Enter", "BootstrapState Exit",
                                      "LoadLevelState enter. Load scene GameHub", "LoadLevelState OnLoaded"}));
  EXPECT_EQ(Bootstrappers(), 1);
  auto* bootstrapper = Engine::SceneManager::FindFirst<GameBootstrapper>();
  ASSERT_NE(bootstrapper, nullptr);
  // The bootstrapper sits on a root object, so its survival does not depend on a parent.
  EXPECT_EQ(&bootstrapper->Owner().Root(), &bootstrapper->Owner());
  EXPECT_EQ(bootstrapper->Owner().GetScene(), &runtime->PersistentScene()) << "it survives scene loads";

  // A later GameRunner (the second scene again) finds the surviving bootstrapper.
  log.Clear();
  Engine::SceneManager::LoadScene("Main");
  Frames(3);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(Bootstrappers(), 1);
  // The log was cleared before this load, so an empty list means that no state was built or
  // entered a second time.
  EXPECT_TRUE(BootLines().empty());
}

TEST_F(BootTest, TheProjectContainerHandsOutTheRuntimesSdkServices) {
  ASSERT_TRUE(InstallProjectContext(*runtime));
  Engine::Di::Container& project = runtime->Service<Engine::Di::ProjectContext>().GetContainer();
  // Addresses are compared, because the container must hand out the runtime's own instances rather
  // than others of the same type.
  EXPECT_EQ(project.Resolve<Engine::Sdk::Analytics>("test").get(), &runtime->Service<Engine::Sdk::Analytics>());
  EXPECT_EQ(project.Resolve<Engine::Sdk::Publisher>("test").get(), &runtime->Service<Engine::Sdk::Publisher>());
  EXPECT_EQ(project.Resolve<Engine::Sdk::Haptics>("test").get(), &runtime->Service<Engine::Sdk::Haptics>());
}

TEST_F(BootTest, LoadingTheActiveSceneCallsBackAtOnceAndLoadsNothing) {
  // The game scene needs its container, as in every real start.
  ASSERT_TRUE(InstallProjectContext(*runtime));
  // The host survives loads, as the bootstrapper does: a task on a scene's object ends with it.
  auto& host = runtime->PersistentScene().CreateObject("Host").AddComponent<Engine::Component>();
  auto runner = std::make_shared<TestRunner>();
  runner->Host = &host;
  SceneLoader loader(runner);
  int loaded = 0;
  // "Untitled" is the scene the test starts in, so this asks for the scene that is already active.
  loader.Load("Untitled", [&] { ++loaded; });
  EXPECT_EQ(loaded, 1) << "inside the call";
  Frames(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(log.Contains("Scene 'Untitled' loaded"));

  loader.Load("GameHub", [&] { ++loaded; });
  // A real load takes frames, so the callback is still outstanding here and the count reaches 2
  // only after the next two.
  EXPECT_EQ(loaded, 1);
  Frames(2);
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "GameHub");
}

TEST_F(BootTest, AnUnknownSceneEndsTheLoadWithAnErrorAndNoCallback) {
  ExpectErrors();
  Engine::SceneObject& persistent = runtime->PersistentScene().CreateObject("Host");
  auto& host = persistent.AddComponent<Engine::Component>();
  auto runner = std::make_shared<TestRunner>();
  runner->Host = &host;
  SceneLoader loader(runner);
  bool loaded = false;
  loader.Load("NoSuchScene", [&] { loaded = true; });
  Frames(3);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.ContainsError("NoSuchScene"));
  // A failed load leaves the current scene in place.
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Untitled");
}

namespace {
struct Probe : IState {
  // Not owned: the vector belongs to the test and has to outlive the state.
  std::vector<std::string>* Log;
  explicit Probe(std::vector<std::string>* log) : Log(log) {}
  void Enter() override { Log->push_back("Probe Enter"); }
  void Exit() override { Log->push_back("Probe Exit"); }
};
// Inherits the constructors, so the container can build it, and makes RegisterState callable from
// the test.
struct Machine : ProjectStateMachine {
  using ProjectStateMachine::ProjectStateMachine;
  using ProjectStateMachine::RegisterState;
};
struct RecordingLoader : ISceneLoader {
  std::vector<std::string> Requests;
  void Load(const std::string& name, std::function<void()> onLoaded) override {
    Requests.push_back(name);
    // Calls back before returning, so the state waiting for the scene continues within the same
    // Enter call.
    if (onLoaded) onLoaded();
  }
};
}  // namespace

TEST_F(BootTest, TheMachineExitsTheOldStateBeforeEnteringTheNew) {
  Engine::Di::Container container(nullptr, "test");
  auto loader = std::make_shared<RecordingLoader>();
  // Bindings come before Instantiate, since the machine and its states get their dependencies from
  // this container.
  container.Bind<ISceneLoader>().FromInstance(loader);
  container.Bind<BootstrapState::Factory>().AsSingle();
  container.Bind<LoadLevelState::Factory>().AsSingle();
  auto machine = container.Instantiate<Machine>();
  std::vector<std::string> order;
  machine->RegisterState(std::make_shared<Probe>(&order));
  machine->Enter<Probe>();
  // This one call exits Probe, enters BootstrapState and goes on to LoadLevelState, which asks the
  // loader for GameHub. That leaves a single request, and LoadLevelState as the current state.
  machine->Enter<BootstrapState>();
  EXPECT_EQ(order, (std::vector<std::string>{"Probe Enter", "Probe Exit"}));
  EXPECT_EQ(loader->Requests, (std::vector<std::string>{"GameHub"}));
  EXPECT_NE(dynamic_cast<LoadLevelState*>(machine->CurrentState()), nullptr);

  ExpectErrors();
  // A different object of the same type is still refused, because a state is identified by its
  // type.
  machine->RegisterState(std::make_shared<Probe>(&order));
  EXPECT_TRUE(log.ContainsError("registered already"));
}

TEST(SceneFieldTest, AnUnsetSceneConvertsToTheEmptyString) {
  Brivan::SceneFieldProperty::SceneField field;
  const std::string& name = field;
  EXPECT_EQ(name, "");
  // The conversion reflects the field's present value, so a name set later is seen by the next
  // conversion.
  field.m_SceneName = "GameHub";
  EXPECT_EQ(static_cast<const std::string&>(field), "GameHub");
}
