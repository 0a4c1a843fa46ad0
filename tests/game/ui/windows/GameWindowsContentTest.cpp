/*
 * Loads the real window and unlock assets and checks that they fit the code that uses them. Each
 * named window must load with a template that has its Window component on the root, and the unlock
 * list must agree with its pictures and its own lookup.
 */
#include "engine/authoring/AssetCache.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/flow/UnlockSequence.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowData.h"
#include "tests/common/TestRuntime.h"

#include <string>

namespace {

using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;

class GameWindowsContentTest : public Engine::Testing::RuntimeTest {
 protected:
  GameWindowsContentTest() {
    RegisterGameAndEngineTypes();
    // Points at the source tree's assets before the first load. The macro has to be a string
    // literal, as it is joined to the path at compile time.
    runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
  }
};

TEST_F(GameWindowsContentTest, EveryGameWindowLoadsWithItsTemplate) {
  for (const char* name : {"Start", "Settings", "Win", "NewItem", "CampaignComplete", "Tutorial", "HeartMonitor"}) {
    auto data = Engine::Assets::Load<WindowData>(std::string("windows/") + name + ".window.json");
    ASSERT_NE(data, nullptr) << name;
    EXPECT_EQ(data->AssetName(), name);
    const Window* prototype = data->WindowPrefab().Get();
    ASSERT_NE(prototype, nullptr) << name;
    EXPECT_EQ(prototype->Owner().GetComponent<Window>(), prototype) << name << ": the Window sits on the root";
  }
  // Every unlock reads, one per patient, each with its picture (the rules of the schedule are
  // the content tests').
  auto unlocks = Engine::Assets::Load<UnlockSequence>("levels/UnlockSequence.json");
  ASSERT_NE(unlocks, nullptr);
  ASSERT_FALSE(unlocks->Unlocks.empty());
  // Icons may hold empty places for levels that unlock nothing, so the filled ones are counted
  // instead of comparing sizes.
  std::size_t pictures = 0;
  for (const auto& icon : unlocks->Icons) pictures += icon ? 1 : 0;
  EXPECT_EQ(pictures, unlocks->Unlocks.size());
  // Level counts from one and UnlockAt from zero: level 4 is found at 3. Comparing addresses also
  // catches two unlocks on the same level, as one lookup cannot return both.
  for (const ItemUnlock& unlock : unlocks->Unlocks) EXPECT_EQ(unlocks->UnlockAt(unlock.Level - 1), &unlock);
}

}  // namespace
