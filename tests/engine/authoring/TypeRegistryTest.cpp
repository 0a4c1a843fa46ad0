/*
 * Tests type registration, lookup by name or C++ type, and constructor-style injection on
 * registries that mostly live inside one test. A registry is filled first, then asked for TypeInfo
 * pointers whose kind, base and fields are compared. The process-wide registry appears in one
 * test, where a running frame must not be able to alter it.
 */
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/TypeRegistry.h"
#include "tests/common/AuthoringTestTypes.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Serves one shared Clock and throws for other types. The requester is stored before the type is
// checked, so a request that throws is recorded too.
class FixedResolver : public IResolver {
 public:
  std::shared_ptr<Clock> TheClock = std::make_shared<Clock>();
  std::vector<std::string> Requesters;
  std::shared_ptr<void> ResolveRaw(std::type_index type, std::string_view requester) override {
    Requesters.emplace_back(requester);
    if (type == std::type_index(typeid(Clock))) return TheClock;
    throw std::runtime_error("no binding");
  }
};

TEST(TypeRegistry, RegistersKindsFieldsAndBases) {
  TypeRegistry registry;
  RegisterTestTypes(registry);
  const TypeInfo* item = registry.Find("ItemData");
  const TypeInfo* range = registry.Find<Range>();
  const TypeInfo* fast = registry.Find("FastTicker");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(range, nullptr);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(item->Kind, TypeKind::Asset);
  EXPECT_EQ(range->Kind, TypeKind::Struct);
  EXPECT_EQ(fast->Kind, TypeKind::Component);
  // IsA holds from derived to base and not the other way round.
  EXPECT_TRUE(fast->IsA(*registry.Find("Ticker")));
  EXPECT_FALSE(registry.Find("Ticker")->IsA(*fast));
  EXPECT_NE(fast->FindField("_step"), nullptr);  // inherited
  EXPECT_NE(fast->FindField("_boost"), nullptr);
  EXPECT_EQ(fast->FindField("_nope"), nullptr);
  EXPECT_EQ(registry.Find<Everything>()->Fields.size(), 25u);
}

// A type only this test registers.
struct RegisteredTooLate : Asset {};

using GlobalTypeRegistryTest = RuntimeTest;

// The handler runs inside a frame, so the global registration must fail with an assertion and
// leave no trace under either the type or the name. The type must stay unregistered elsewhere in
// the process, or the two null checks would fail.
TEST_F(GlobalTypeRegistryTest, AFrameCannotChangeTheProcessRegistry) {
  ExpectAssertions();
  TypeRegistry local;
  runtime->AddPhaseHandler(FramePhase::Tasks, [&local] {
    TypeRegistry::Global().Register<RegisteredTooLate>("RegisteredTooLate");
    local.Register<RegisteredTooLate>("RegisteredTooLate");  // a registry of its own is the caller's
  });
  Frames(1);
  EXPECT_EQ(assertions.Failures.size(), 1u);
  EXPECT_TRUE(assertions.Contains("while a frame runs"));
  EXPECT_EQ(TypeRegistry::Global().Find<RegisteredTooLate>(), nullptr);
  EXPECT_EQ(TypeRegistry::Global().Find("RegisteredTooLate"), nullptr);
  EXPECT_NE(local.Find<RegisteredTooLate>(), nullptr);
}

TEST(TypeRegistry, ReRegistrationKeepsEntriesAndRefusesTakenNames) {
  LogCapture log;
  TypeRegistry registry;
  RegisterTestTypes(registry);
  // Holding the address shows that a second registration keeps the same object. FastTicker's
  // BaseType points at it, so a replacement would leave that link stale.
  const TypeInfo* before = registry.Find("Ticker");
  std::size_t count = registry.TypeCount();
  RegisterTestTypes(registry);
  EXPECT_EQ(registry.Find("Ticker"), before);
  EXPECT_EQ(registry.TypeCount(), count);
  // Fields appended again by the second pass would make this 2.
  EXPECT_EQ(registry.Find<Ticker>()->Fields.size(), 1u);
  EXPECT_EQ(registry.Find("FastTicker")->BaseType, before);

  // Marker is already registered under its own name. The refused call must leave both the owner of
  // the name and Marker's entry as they were.
  registry.Register<Marker>("Ticker");  // the name belongs to another type
  EXPECT_TRUE(log.ContainsError("already taken"));
  EXPECT_EQ(registry.Find("Ticker"), before);
  EXPECT_EQ(registry.Find<Marker>()->Name, "Marker");
}

TEST(TypeRegistry, InjectsBaseFirstWithEveryParameterForm) {
  TypeRegistry registry;
  RegisterTestTypes(registry);
  FixedResolver resolver;
  FastTicker ticker;
  registry.InjectInto(ticker, resolver);
  EXPECT_EQ(ticker._clock, resolver.TheClock);
  EXPECT_TRUE(ticker.SameInstance);
  // Three parameters resolved, in order, with the declaring type as the requester.
  ASSERT_EQ(resolver.Requesters.size(), 3u);
  // The object is a FastTicker, yet the first request names Ticker, which shows that the base's
  // injection runs before the derived one.
  EXPECT_EQ(resolver.Requesters[0], "Ticker");
}

TEST(TypeRegistry, CoreTypesRegisterMeshAndPrefab) {
  TypeRegistry registry;
  RegisterCoreTypes(registry);
  const TypeInfo* mesh = registry.Find("Mesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Kind, TypeKind::Asset);
  EXPECT_NE(mesh->FindField("vertices"), nullptr);
  EXPECT_NE(mesh->FindField("uvs"), nullptr);
  EXPECT_NE(mesh->FindField("triangles"), nullptr);
  EXPECT_NE(registry.Find("Prefab"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
