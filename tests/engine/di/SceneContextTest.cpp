/*
 * These tests load small scenes into a test runtime and check which container supplies each
 * component, and in what order wiring, creation and disposal happen. Helper types append lines to
 * one shared journal, so a test checks order by comparing text. The fixture registers the types,
 * installs the project bindings and sets a scene source keyed by name; a test then loads a scene
 * or instantiates a prefab and inspects its probes. Hub is bound under a different name in each
 * container, so the name a probe sees tells which container served it.
 */
#include "engine/di/Di.h"

#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/di/DiTypes.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DiSceneTest {

using Engine::Component;
using Engine::SceneObject;
using Engine::Di::Container;
using Engine::Di::Ctor;

// The list lives for the whole process, so lines would carry over from test to test. The fixture's
// constructor clears it, and tests clear it again before a phase whose lines they compare.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// The default name marks a hub that a container built without arguments. Dispose only writes a
// line, so the journal shows when disposal ran but not when the memory went; the disposal test
// watches that with a weak pointer.
struct Hub : Engine::Di::Disposable {
  explicit Hub(std::string name = "scene") : Name(std::move(name)) {}
  void Dispose() override { Journal().push_back("dispose " + Name); }
  std::string Name;
};
// Inject lists the constructor's parameter types for the container. The string has no binding
// here, so whoever binds this type must pass it through WithArguments.
struct NamedHub : Hub {
  using Inject = Ctor<std::string>;
  explicit NamedHub(std::string name) : Hub(std::move(name)) {}
};
struct Clock {
  int Ticks = 0;
};
// Made when its container starts: proves eager instances exist before the scene's components.
struct Switcher {
  using Inject = Ctor<Hub&>;
  // Taking Hub by reference forces the container to have a hub before it can build this object, so
  // the line also shows which hub was bound at that moment.
  explicit Switcher(Hub& hub) { Journal().push_back("switcher with " + hub.Name); }
};
// No installer in these tests binds this interface, so a request for it has to fail.
struct IMissingService {
  virtual ~IMissingService() = default;
};

// A component that records whether it was injected before its creation hook.
class Probe : public Component {
 public:
  // Injection goes through Construct: its parameter types are the services that get resolved, so
  // changing its signature changes what the containers must bind.
  static void Describe(Engine::TypeBuilder<Probe>& t) { t.Inject(&Probe::Construct); }
  void Construct(std::shared_ptr<Hub> hub, Clock& clock) {
    // The probe shares ownership of the hub, so a hub can only expire once the probes that saw it
    // are gone too. The clock below is a plain address and keeps nothing alive.
    HubSeen = std::move(hub);
    ClockSeen = &clock;
    // Evaluated at the moment of injection: it is true only if OnCreate has not yet run. If
    // Construct is never called the flag keeps its false default, so a missing injection fails the
    // same check.
    InjectedBeforeCreate = !Created;
    Journal().push_back("construct " + Owner().Name());
  }
  std::shared_ptr<Hub> HubSeen;
  Clock* ClockSeen = nullptr;
  bool InjectedBeforeCreate = false;
  bool Created = false;

 protected:
  void OnCreate() override {
    Created = true;
    Journal().push_back("create " + Owner().Name());
  }
  void OnDestroy() override { Journal().push_back("destroy " + Owner().Name()); }
};

class NeedsMissing : public Component {
 public:
  static void Describe(Engine::TypeBuilder<NeedsMissing>& t) { t.Inject(&NeedsMissing::Construct); }
  // A reference parameter cannot stand for "nothing found", so with no binding this must not be
  // called at all and Constructed stays false.
  void Construct(IMissingService&) { Constructed = true; }
  bool Constructed = false;

 protected:
  void OnCreate() override { Created = true; }

 public:
  bool Created = false;
};

class SceneInstaller : public Engine::Di::ComponentInstaller {
 public:
  void InstallBindings(Container& container) override {
    // No argument is given, so this hub keeps the default name "scene", unlike the "project"
    // instance bound in the parent container.
    container.Bind<Hub>().AsSingle();
    // Nothing ever asks for Switcher. Without NonLazy it would not be built and its journal line
    // would be missing.
    container.Bind<Switcher>().AsSingle().NonLazy();
  }
};

// An installer with an authored field.
class LabelInstaller : public Engine::Di::ComponentInstaller {
 public:
  // Ties the "_label" key of a scene file to the private member. A file that leaves the key out
  // would leave the label at "default".
  static void Describe(Engine::TypeBuilder<LabelInstaller>& t) { t.Field("_label", &LabelInstaller::_label); }
  void InstallBindings(Container& container) override {
    // The label is read when the bindings are installed, so the authored field must already be
    // filled in by then.
    container.Bind<Hub>().To<NamedHub>().AsSingle().WithArguments(_label);
  }

 private:
  std::string _label = "default";
};

class ProjectInstaller : public Engine::Di::Installer {
 public:
  void InstallBindings(Container& container) override {
    container.Bind<Clock>().AsSingle();
    // The container is handed a finished object instead of building one, so everything served by
    // this binding shares the same hub.
    container.Bind<Hub>().FromInstance(std::make_shared<Hub>("project"));
  }
};

class SceneContextTest : public Engine::Testing::RuntimeTest {
 protected:
  SceneContextTest() {
    Journal().clear();
    auto& registry = Engine::TypeRegistry::Global();
    // The authored scene names its components by text, so these registrations have to come before
    // a scene is loaded. The registry is global, and the constructor runs again for each test.
    Engine::Di::RegisterDiTypes(registry);
    registry.Register<Probe>("DiSceneTest.Probe");
    registry.Register<NeedsMissing>("DiSceneTest.NeedsMissing");
    registry.Register<SceneInstaller>("DiSceneTest.SceneInstaller").Base<Engine::Di::ComponentInstaller>();
    registry.Register<LabelInstaller>("DiSceneTest.LabelInstaller").Base<Engine::Di::ComponentInstaller>();
    project = &runtime->Service<Engine::Di::ProjectContext>();
    project->Install(projectInstaller);
    // "Game" has a context with an installer and two probes; "Plain" has a probe and no context.
    runtime->SetSceneSource([](const std::string& name) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
      std::vector<std::unique_ptr<SceneObject>> roots;
      if (name == "Game") {
        auto context = SceneObject::CreateDetached("Context");
        auto& installer = context->AddComponent<SceneInstaller>();
        // The context works from an explicit list: the installer is added to the object first so
        // that its reference can be passed here.
        context->AddComponent<Engine::Di::SceneContext>().AddInstaller(installer);
        roots.push_back(std::move(context));
        // The order of the names matters: the expected journal lists A before B in both the
        // construct and the create phase.
        for (const char* probe : {"A", "B"}) {
          auto object = SceneObject::CreateDetached(probe);
          object->AddComponent<Probe>();
          roots.push_back(std::move(object));
        }
      } else if (name == "Authored") {
        // The installer reference joins an object id and a component type. It points to a
        // component listed after the context itself, so it can only be resolved once the object's
        // components exist.
        return Engine::SceneLoader::LoadText(R"({"objects": [
          {"id": "ctx", "name": "Context", "components": [
            {"type": "Di.SceneContext", "_installers": ["#ctx:DiSceneTest.LabelInstaller"]},
            {"type": "DiSceneTest.LabelInstaller", "_label": "from file"}]},
          {"id": "p", "name": "P", "components": [{"type": "DiSceneTest.Probe"}]}]})",
                                             "scenes/Authored.json", Engine::TypeRegistry::Global(), nullptr);
      } else if (name == "Plain") {
        auto object = SceneObject::CreateDetached("P");
        object->AddComponent<Probe>();
        roots.push_back(std::move(object));
      } else {
        // An unknown name gives no value at all, which the caller can tell apart from a scene with
        // an empty list of roots.
        return std::nullopt;
      }
      return roots;
    });
  }

  // Neither lookup is checked for null, so the named object must exist in the active scene and
  // carry a Probe.
  Probe& ProbeOn(const char* name) { return *ActiveScene().Find(name)->GetComponent<Probe>(); }

  ProjectInstaller projectInstaller;
  Engine::Di::ProjectContext* project = nullptr;
};

TEST_F(SceneContextTest, SceneContainerIsBuiltOnLoadAndInjectsEveryComponentBeforeCreation) {
  ASSERT_TRUE(runtime->LoadSceneNow("Game"));
  Probe& a = ProbeOn("A");
  Probe& b = ProbeOn("B");
  EXPECT_TRUE(a.InjectedBeforeCreate);
  EXPECT_TRUE(b.InjectedBeforeCreate);
  ASSERT_TRUE(a.HubSeen);
  EXPECT_EQ(a.HubSeen->Name, "scene");  // the scene's binding shadows the project's
  EXPECT_EQ(a.HubSeen, b.HubSeen);      // one instance for the scene
  // The scene installer binds no Clock, so an equal address shows that the lookup went up to the
  // project container and reused its single instance.
  EXPECT_EQ(a.ClockSeen, project->GetContainer().Resolve<Clock>("test").get());  // from the parent
  // Eager instances first, then the whole scene is wired before any of it is created.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"switcher with scene", "construct A", "construct B", "create A", "create B"}));
  auto* context = ActiveScene().Find("Context")->GetComponent<Engine::Di::SceneContext>();
  ASSERT_NE(context->GetContainer(), nullptr);
  EXPECT_EQ(context->GetContainer()->Parent(), &project->GetContainer());
}

// A component whose creation calls into a sibling created after it: the sibling must be wired.
class Caller : public Component {
 public:
  bool SawWiredSibling = false;

 protected:
  void OnCreate() override {
    Probe* later = Owner().Root().Find("Late")->GetComponent<Probe>();
    // Created must still be false: that proves this hook ran before the sibling's, so a hub
    // already present there came from wiring done ahead of all creation hooks.
    SawWiredSibling = later != nullptr && !later->Created && later->HubSeen != nullptr;
  }
};

TEST_F(SceneContextTest, WholeTemplateIsWiredBeforeAnyOfItIsCreated) {
  Engine::TypeRegistry::Global().Register<Caller>("DiSceneTest.Caller");
  auto prefab = std::make_shared<Engine::Prefab>();
  auto root = SceneObject::CreateDetached("Root");
  root->AddComponent<Caller>();
  root->CreateChild("Late").AddComponent<Probe>();
  prefab->SetRoot(std::move(root));
  SceneObject* clone = project->GetContainer().GetInstantiator().Instantiate(
      *prefab, nullptr, {.Position = Engine::Vec3(1, 2, 3), .Rotation = std::nullopt});
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->GetComponent<Caller>()->SawWiredSibling);
  EXPECT_EQ(clone->GetTransform().Position(), Engine::Vec3(1, 2, 3));
  // Drops the lines written by the Late probe, so the comparison at the end covers only the hidden
  // object.
  Journal().clear();
  // An inactive part is injected when it is first activated, once.
  SceneObject& hidden = clone->CreateChild("Hidden");
  // Must come before the component is added: on an active object, AddComponent injects and creates
  // at once, and the null check below would fail.
  hidden.SetActive(false);
  Probe& p = hidden.AddComponent<Probe>();
  EXPECT_EQ(p.HubSeen, nullptr);
  hidden.SetActive(true);
  EXPECT_TRUE(p.InjectedBeforeCreate);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"construct Hidden", "create Hidden"}));
}

TEST_F(SceneContextTest, AuthoredSceneContextRunsItsListedInstallersWithTheirFields) {
  ASSERT_TRUE(runtime->LoadSceneNow("Authored"));
  Probe& p = ProbeOn("P");
  ASSERT_NE(p.HubSeen, nullptr);
  // The name tells the outcomes apart: "default" would mean the installer ran before its field was
  // loaded, and "project" that it was not run for this scene.
  EXPECT_EQ(p.HubSeen->Name, "from file");
}

TEST_F(SceneContextTest, SceneWithoutContextUsesTheProjectContainer) {
  ASSERT_TRUE(runtime->LoadSceneNow("Plain"));
  Probe& p = ProbeOn("P");
  EXPECT_TRUE(p.InjectedBeforeCreate);
  EXPECT_EQ(p.HubSeen->Name, "project");
  EXPECT_EQ(Engine::Di::ProjectContext::SceneContainerOf(ActiveScene()), nullptr);
  // Objects made in code later are injected too.
  Probe& later = ActiveScene().CreateObject("Later").AddComponent<Probe>();
  EXPECT_TRUE(later.InjectedBeforeCreate);
  // Both probes were served by the project's FromInstance binding, so the pointers are equal and
  // not merely the names.
  EXPECT_EQ(later.HubSeen, p.HubSeen);
}

TEST_F(SceneContextTest, SceneContainerIsDisposedWhenTheSceneEndsBeforeItsObjectsGo) {
  ASSERT_TRUE(runtime->LoadSceneNow("Game"));
  // A shared pointer here would itself keep the hub alive and make the expiry check fail. The
  // probe is not touched after the next load, which destroys it.
  std::weak_ptr<Hub> hub = ProbeOn("A").HubSeen;
  Journal().clear();
  ASSERT_TRUE(runtime->LoadSceneNow("Plain"));
  // Guards the three index reads below. It is a minimum because the probe of the Plain scene
  // writes its own lines to the same journal.
  ASSERT_GE(Journal().size(), 3u);
  EXPECT_EQ(Journal()[0], "dispose scene");
  EXPECT_EQ(Journal()[1], "destroy A");
  EXPECT_EQ(Journal()[2], "destroy B");
  EXPECT_TRUE(hub.expired());  // released with the scene
  // The project's given instance is not disposed by the scene, nor by anyone while the runtime runs.
  for (const auto& line : Journal()) EXPECT_NE(line, "dispose project");
}

TEST_F(SceneContextTest, MissingBindingInAComponentIsLoggedWithTypeAndRequesterAndCreationGoesOn) {
  ExpectErrors();
  auto& n = ActiveScene().CreateObject("Needy").AddComponent<NeedsMissing>();
  EXPECT_FALSE(n.Constructed);
  EXPECT_TRUE(n.Created);
  EXPECT_EQ(log.CountErrors(), 1u);
  // The missing service appears under its C++ name with "::", while the requester appears under
  // its registered name with a dot.
  EXPECT_TRUE(log.ContainsError("No binding for 'DiSceneTest::IMissingService' (asked by 'DiSceneTest.NeedsMissing')"))
      << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_TRUE(log.ContainsError("Needy"));
}

TEST_F(SceneContextTest, InstantiatorInjectsFromItsOwnContainerWhateverTheScene) {
  ASSERT_TRUE(runtime->LoadSceneNow("Game"));
  auto prefab = std::make_shared<Engine::Prefab>();
  auto root = SceneObject::CreateDetached("Button");
  root->AddComponent<Probe>();
  prefab->SetRoot(std::move(root));

  Container* scene = Engine::Di::ProjectContext::SceneContainerOf(ActiveScene());
  ASSERT_NE(scene, nullptr);
  SceneObject* fromScene = scene->GetInstantiator().Instantiate(*prefab);
  // Same prefab and same active scene as the line before; only the container that owns the
  // instantiator differs, so the hub names show that the container decides.
  SceneObject* fromProject = project->GetContainer().GetInstantiator().Instantiate(*prefab);
  ASSERT_NE(fromScene, nullptr);
  ASSERT_NE(fromProject, nullptr);
  EXPECT_EQ(fromScene->GetScene(), &ActiveScene());
  EXPECT_EQ(fromProject->GetScene(), &ActiveScene());
  EXPECT_EQ(fromScene->GetComponent<Probe>()->HubSeen->Name, "scene");
  EXPECT_EQ(fromProject->GetComponent<Probe>()->HubSeen->Name, "project");
  EXPECT_TRUE(fromProject->GetComponent<Probe>()->InjectedBeforeCreate);

  Probe& added = project->GetContainer().GetInstantiator().AddComponent<Probe>(
      project->GetContainer().GetInstantiator().CreateObject("Added"));
  EXPECT_EQ(added.HubSeen->Name, "project");
  // A scope left set after the calls could redirect the injection of components created later, so
  // it has to be empty again on both containers.
  EXPECT_EQ(project->GetContainer().InstantiationScope(), nullptr);
  EXPECT_EQ(scene->InstantiationScope(), nullptr) << "the scope is the root's, whichever container asks";
}

TEST_F(SceneContextTest, AnInstantiationInOneRuntimeNeverRedirectsAnotherRuntimesInjection) {
  // A second runtime with its own project container (its Hub is "other").
  struct OtherInstaller : Engine::Di::Installer {
    void InstallBindings(Container& container) override {
      container.Bind<Clock>().AsSingle();
      container.Bind<Hub>().FromInstance(std::make_shared<Hub>("other"));
    }
  } otherInstaller;
  auto other = std::make_unique<Engine::Runtime>();
  other->Service<Engine::Di::ProjectContext>().Install(otherInstaller);

  Probe* made = nullptr;
  project->GetContainer().GetInstantiator().Within([&] {
    // Inside this runtime's Within call, a component is created in the other runtime.
    made = &other->ActiveScene().CreateObject("Elsewhere").AddComponent<Probe>();
    // The outer Within call is still running here. The other runtime's container reports no scope,
    // so the scope belongs to one runtime's containers and is not shared by the process.
    EXPECT_EQ(other->Service<Engine::Di::ProjectContext>().GetContainer().InstantiationScope(), nullptr);
  });
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->HubSeen, nullptr);
  EXPECT_EQ(made->HubSeen->Name, "other") << "injected from its own runtime's container";
  EXPECT_EQ(project->GetContainer().InstantiationScope(), nullptr);
}

struct ProbeFactory : Engine::Di::TemplateFactory<Probe> {
  using Engine::Di::TemplateFactory<Probe>::TemplateFactory;
};

TEST_F(SceneContextTest, TemplateFactoryReturnsTheInjectedComponentOfANewInstance) {
  auto prefab = std::make_shared<Engine::Prefab>();
  auto root = SceneObject::CreateDetached("Bootstrapper");
  // The probe sits on a child, so the factory has to search below the root of the new instance to
  // return it.
  root->CreateChild("Inner").AddComponent<Probe>();
  prefab->SetRoot(std::move(root));
  Container& c = project->GetContainer();
  // The prefab is passed as an argument for the factory's inherited constructor. The factory is
  // single, but each Create call makes a new instance.
  c.Bind<ProbeFactory>().AsSingle().WithArguments(prefab);

  auto factory = c.Resolve<ProbeFactory>("test");
  Probe* first = factory->Create();
  Probe* second = factory->Create();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Owner().Name(), "Inner");
  EXPECT_TRUE(first->InjectedBeforeCreate);
  EXPECT_EQ(first->HubSeen->Name, "project");
}

TEST_F(SceneContextTest, TemplateFactoryWithoutTheComponentReportsAndLeavesNothing) {
  ExpectErrors();
  auto prefab = std::make_shared<Engine::Prefab>();
  prefab->SetRoot(SceneObject::CreateDetached("Empty"));
  Container& c = project->GetContainer();
  c.Bind<ProbeFactory>().AsSingle().WithArguments(prefab);
  std::size_t roots = ActiveScene().RootCount();
  EXPECT_EQ(c.Resolve<ProbeFactory>("test")->Create(), nullptr);
  EXPECT_TRUE(log.ContainsError("has no component 'DiSceneTest.Probe'"));
  // The factory has already made an instance by the time it finds no probe. Destroyed objects are
  // removed during a frame, so the root count is compared only after one has run.
  Frames(1);
  EXPECT_EQ(ActiveScene().RootCount(), roots);
}

}  // namespace DiSceneTest
