// Guards against programmer errors: each one is reported as an assertion and then leaves the
// engine in a safe state.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "tests/common/TestRuntime.h"

#include <functional>
#include <string>
#include <thread>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

struct Hook : Component {
  // May be left empty: the cases that need only some component on an object never set it.
  std::function<void()> Update;

 protected:
  void OnUpdate() override {
    if (Update) Update();
  }
};

using ProgrammerErrorTest = RuntimeTest;

TEST_F(ProgrammerErrorTest, IndexesPastTheEndAssertAndHandOutAnInertObject) {
  ExpectAssertions();
  auto& parent = ActiveScene().CreateObject("Parent");
  parent.CreateChild("Child");
  parent.AddComponent<Hook>();
  struct Case {
    const char* Name;
    std::function<Object&()> Lookup;
  };
  // Each index is exactly one past the end: Parent has one child and one component, the child has
  // none, and the scene has one root.
  const Case cases[] = {
      {"child", [&]() -> Object& { return parent.GetChild(1); }},
      {"child of a leaf", [&]() -> Object& { return parent.GetChild(0).GetChild(0); }},
      {"component", [&]() -> Object& { return parent.GetComponentAt(1); }},
      {"root", [&]() -> Object& { return ActiveScene().GetRoot(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared for each case, so the count of one means a single report per lookup and not a
    // running total.
    assertions.Clear();
    Object& got = c.Lookup();
    EXPECT_EQ(assertions.Failures.size(), 1u);
    EXPECT_TRUE(got.IsDestroyed()) << "the stand-in reads as destroyed, so Refs to it are null";
  }
  // The stand-in refuses edits instead of passing them on.
  assertions.Clear();
  // Far past the end rather than just one past it, and answered with the same kind of inert
  // object.
  SceneObject& inert = parent.GetChild(7);
  inert.SetActive(true);
  EXPECT_FALSE(inert.ActiveSelf());
  // If this edit went through, the parent would gain a second child.
  inert.SetParent(&parent);
  EXPECT_EQ(parent.ChildCount(), 1u);
  EXPECT_EQ(parent.GetChild(0).Name(), "Child") << "in-range lookups are untouched";
}

TEST_F(ProgrammerErrorTest, EditsFromAnotherThreadAreRefused) {
  ExpectAssertions();
  auto& o = ActiveScene().CreateObject("A");
  auto& child = o.CreateChild("B");
  // Three edits of different kinds, and each is expected to raise its own assertion and change
  // nothing.
  std::thread worker([&] {
    SceneObject::Destroy(&child);
    o.SetActive(false);
    child.SetParent(nullptr);
  });
  // Joining first makes sure that all three refusals are recorded before they are counted, and
  // that no other thread touches the objects while they are read.
  worker.join();
  EXPECT_EQ(assertions.Failures.size(), 3u);
  EXPECT_FALSE(child.IsDestroyed());
  EXPECT_TRUE(o.ActiveSelf());
  EXPECT_EQ(child.Parent(), &o);
  // Detached objects belong to nobody yet: building them elsewhere is fine.
  assertions.Clear();
  std::thread builder([] {
    // Built and destroyed on the same thread without ever joining a scene.
    auto detached = SceneObject::CreateDetached("Built");
    detached->CreateChild("Part");
  });
  builder.join();
  EXPECT_TRUE(assertions.Failures.empty());
}

TEST_F(ProgrammerErrorTest, SteppingAFrameFromInsideAFrameIsIgnored) {
  ExpectAssertions();
  auto& hook = ActiveScene().CreateObject("A").AddComponent<Hook>();
  int updates = 0;
  hook.Update = [&] {
    ++updates;
    // The inner call must return without running a frame. If it ran one, this same hook would be
    // entered again from inside itself.
    runtime->Step(1.0 / 60);
  };
  Frames(1);
  EXPECT_EQ(updates, 1);
  // The refused step must not advance the clock either, so one frame is counted and not two.
  EXPECT_EQ(runtime->GetClock().FrameCount, 1u);
  EXPECT_EQ(assertions.Failures.size(), 1u);
}

TEST_F(ProgrammerErrorTest, AComponentOutsideAnySceneHasNoRuntime) {
  ExpectAssertions();
  auto detached = SceneObject::CreateDetached("Template");
  auto& hook = detached->AddComponent<Hook>();
  // This lookup reports the missing runtime as null without an assertion, so code that may run on
  // detached objects can ask first.
  EXPECT_EQ(hook.FindRuntime(), nullptr);
  EXPECT_TRUE(assertions.Failures.empty());
  EXPECT_EQ(&hook.GetRuntime(), runtime.get()) << "asserted, then the current runtime";
  EXPECT_EQ(assertions.Failures.size(), 1u);
  auto& attached = ActiveScene().CreateObject("B").AddComponent<Hook>();
  EXPECT_EQ(attached.FindRuntime(), runtime.get());
}

// Uses no fixture, since a fixture with its own runtime would defeat the precondition. The
// captures are therefore created by hand.
TEST(RuntimeCurrent, WithNoRuntimeAliveItIsAProgrammerError) {
  ASSERT_FALSE(Runtime::HasCurrent());
  AssertionCapture assertions;
  LogCapture log;
  Runtime& spare = Runtime::Current();
  EXPECT_EQ(assertions.Failures.size(), 1u);
  EXPECT_FALSE(Runtime::HasCurrent()) << "the spare never becomes current";
  // The same spare is handed out again, not a new one for each call.
  EXPECT_EQ(&Runtime::Current(), &spare);
  EXPECT_EQ(assertions.Failures.size(), 2u) << "every such call asserts";
}

}  // namespace
