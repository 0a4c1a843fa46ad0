// Every kind of operation the game's content uses has a routine, so the scripted player can play
// every level; the table hands each routine only the kind it was written for.
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "game/GameTypes.h"
#include "game/autoplay/RoutineTable.h"
#include "game/operations/Operation.h"
#include "game/operations/stroke/ScalpelOperation.h"
#include "game/operations/tap/IncisionStaplerOperation.h"
#include "tests/common/TestRuntime.h"

#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace {

class RoutineTableTest : public Engine::Testing::RuntimeTest {
 protected:
  RoutineTableTest() { RegisterGameAndEngineTypes(); }
};

TEST_F(RoutineTableTest, EveryOperationKindInTheContentHasARoutine) {
  const Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  const Engine::TypeInfo* operation = registry.Find<Operation>();
  ASSERT_NE(operation, nullptr);
  // The component types named in every scene, level and template.
  std::set<std::string> kinds;
  const std::regex type("\"type\"\\s*:\\s*\"(\\w+)\"");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(runtime->AssetsRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string text = Engine::Files::ReadAll(entry.path().string()).value_or("");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), type); it != std::sregex_iterator(); ++it) {
      const Engine::TypeInfo* info = registry.Find((*it)[1].str());
      if (info != nullptr && info != operation && info->IsA(*operation)) kinds.insert(info->Name);
    }
  }
  EXPECT_GE(kinds.size(), 13u) << "the campaign's kinds were not all found";
  Autoplay::RoutineTable table;
  for (const std::string& kind : kinds) EXPECT_NE(table.For(registry.Find(kind)->Type), nullptr) << kind;
}

TEST_F(RoutineTableTest, KindsSharingAPlayShareOneRoutineAndOthersHaveNone) {
  Autoplay::RoutineTable table;
  // Every cut is played as a stroke, every tap operation as taps.
  EXPECT_EQ(table.For(typeid(ScalpelOperation)), table.For(typeid(ShaderScalpelOperation)));
  EXPECT_EQ(table.For(typeid(IncisionStaplerOperation)), table.For(typeid(TapOperation)));
  EXPECT_NE(table.For(typeid(ScalpelOperation)), table.For(typeid(TapOperation)));
  // The base type is no kind of its own.
  EXPECT_EQ(table.For(typeid(Operation)), nullptr);
}

}  // namespace
