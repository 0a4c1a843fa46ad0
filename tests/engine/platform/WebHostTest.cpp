// The web host's contract, exercised through its native path (the same calls the browser build
// makes; the browser side itself is checked by web/test in headless chromium).
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "engine/platform/WebHost.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Platform {
namespace {

// The tests call WebHost on the class itself, so the mounted folder, the page listener and a
// released save belong to the process and not to one test. Tests that count write-backs therefore
// take a snapshot first and check the difference.
class WebHostTest : public Engine::Testing::RuntimeTest {};

TEST_F(WebHostTest, FrameLoopRunsUntilTheFrameSaysStopThenDoneWhileCapturesLive) {
  auto frames = std::make_shared<int>(0);
  std::weak_ptr<int> watch = frames;
  std::vector<std::string> order;
  bool aliveInDone = false;
  // Outside a browser this call returns only after the last frame and the done function have run.
  // That is why the lambdas may capture locals by reference and the checks can follow directly.
  WebHost::RunFrameLoop(
      [frames, &order]() {
        // The counter rises before it is compared, so the frame that answers false has still run:
        // 1 and 2 go on, 3 stops, and "frame 3" is logged before "done".
        order.push_back("frame " + std::to_string(++*frames));
        return *frames < 3;
      },
      [&]() {
        order.push_back("done");
        aliveInDone = !watch.expired() && WebHost::IsFrameLoopRunning() == false;
      });
  // With the test's own pointer gone, only a copy of the frame function still kept by the loop
  // could hold the counter alive, which the expired check below would show.
  frames.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "done"}));
  EXPECT_TRUE(aliveInDone) << "the frame function's captures must outlive the last frame until done ran";
  EXPECT_TRUE(watch.expired()) << "the frame function is released after the loop";
  EXPECT_FALSE(WebHost::IsFrameLoopRunning());
}

TEST_F(WebHostTest, SecondLoopWhileRunningIsRefusedAndLoopCanStartFromDone) {
  ExpectErrors();
  int inner = 0, outer = 0, second = 0;
  bool secondStarted = false;
  WebHost::RunFrameLoop(
      [&]() {
        // Asked for from inside a running frame, this loop is refused and its function never
        // called. The outer loop runs two frames, so the request is made and refused twice.
        WebHost::RunFrameLoop([&]() { return ++inner < 5; });
        return ++outer < 2;
      },
      [&]() {
        // A finished loop lets a new one start (a scene that restarts the game, for example).
        WebHost::RunFrameLoop([&]() { return ++second < 2; }, [&]() { secondStarted = true; });
      });
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(outer, 2);
  // One error for each of the two outer frames. The loop started from the done function adds none,
  // so the first loop must already count as finished when its done function is called.
  EXPECT_EQ(log.CountErrors(), 2u);
  EXPECT_TRUE(log.ContainsError("already running"));
  EXPECT_TRUE(secondStarted);
  EXPECT_EQ(second, 2);
}

TEST_F(WebHostTest, EmptyFrameFunctionIsRefusedButDoneStillRuns) {
  ExpectErrors();
  bool done = false;
  // The braces make an empty std::function, which would throw if it were called. The done function
  // still runs, so code that waits for the end of the loop goes on.
  WebHost::RunFrameLoop({}, [&]() { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.ContainsError("no frame function"));
  EXPECT_FALSE(WebHost::IsFrameLoopRunning());
}

TEST_F(WebHostTest, PageQueryIsEmptyOutsideABrowser) {
  EXPECT_FALSE(WebHost::IsBrowser());
  EXPECT_EQ(WebHost::PageQuery(), "");
}

// Mounting happens once per process, so the whole storage story is one test.
TEST_F(WebHostTest, DataFolderMountsOnceAndEveryWriteInsideItIsWrittenBack) {
  ExpectErrors();
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("scrubin-webhost-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The seed in the name can repeat from run to run. Without this removal a folder left by an
  // earlier run would satisfy the is_directory check below, even if mounting created nothing.
  std::filesystem::remove_all(base);
  const std::string folder = (base / "data").string();

  // Starts as true so that only a callback reporting failure can turn it false; a callback that
  // never came would fail the check. The refused path also leaves no folder mounted, so the proper
  // mount below can still succeed.
  bool relativeOk = true;
  WebHost::MountDataFolder("relative/data", [&](bool ok) { relativeOk = ok; });
  EXPECT_FALSE(relativeOk);
  EXPECT_TRUE(log.ContainsError("absolute path"));
  EXPECT_EQ(WebHost::DataFolder(), "");

  int readyCalls = 0;
  bool readyOk = false;
  WebHost::MountDataFolder(folder + "/", [&](bool ok) {
    ++readyCalls;
    readyOk = ok;
  });
  EXPECT_EQ(readyCalls, 1) << "outside a browser the folder is ready at once";
  EXPECT_TRUE(readyOk);
  EXPECT_EQ(WebHost::DataFolder(), folder) << "trailing separators are dropped";
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  bool againOk = true;
  // A second mount fails through its callback and leaves the first folder in place, even though
  // the new path is absolute and valid.
  WebHost::MountDataFolder((base / "other").string(), [&](bool ok) { againOk = ok; });
  EXPECT_FALSE(againOk);
  EXPECT_TRUE(log.ContainsError("already mounted"));
  EXPECT_EQ(WebHost::DataFolder(), folder);

  // Three mounts have been tried by now and the counters run on through the process, so only
  // differences from this point are meaningful.
  const WebHost::SyncCounts start = WebHost::GetSyncCounts();
  // Of the four writes that follow, two lie inside the folder, one directly and one in a
  // subfolder, so Started and Finished each rise by 2.
  ASSERT_TRUE(Files::WriteAtomic(folder + "/save.json", "{}"));
  ASSERT_TRUE(Files::WriteAtomic(folder + "/nested/prefs.json", "{}"));
  // A sibling whose name merely starts with the folder's is not inside it.
  ASSERT_TRUE(Files::WriteAtomic(folder + "-other/save.json", "{}"));
  ASSERT_TRUE(Files::WriteAtomic((base / "elsewhere.json").string(), "{}"));
  WebHost::SyncCounts after = WebHost::GetSyncCounts();
  EXPECT_EQ(after.Started - start.Started, 2u);
  EXPECT_EQ(after.Finished - start.Finished, 2u);
  EXPECT_EQ(after.Failed, start.Failed);

  // Preferences of a runtime whose data folder is the mounted one reach storage the same way.
  runtime->DataDir = folder;
  // No separate save call is needed: setting one value leads to exactly one write-back.
  Preferences::SetInt("webHostTest", 7);
  EXPECT_EQ(WebHost::GetSyncCounts().Finished - after.Finished, 1u);
  EXPECT_EQ(Preferences::GetInt("webHostTest"), 7);

  WebHost::SyncDataFolder();
  // The snapshot was not taken again, so the 2 is made up of the preference's write-back and the
  // one asked for explicitly, which counts although no file changed in between.
  EXPECT_EQ(WebHost::GetSyncCounts().Finished - after.Finished, 2u);

  // A runtime made after the mount reaches storage once the host watches it, and only once per
  // write however often it is watched.
  {
    // While this second runtime exists, a write to the very path that was written back earlier
    // starts nothing until WatchDataWrites has been given the runtime.
    Runtime next;
    const std::uint32_t before = WebHost::GetSyncCounts().Started;
    ASSERT_TRUE(Files::WriteAtomic(folder + "/save.json", "{}"));
    EXPECT_EQ(WebHost::GetSyncCounts().Started, before) << "not watched yet";
    WebHost::WatchDataWrites(next);
    WebHost::WatchDataWrites(next);
    ASSERT_TRUE(Files::WriteAtomic(folder + "/save.json", "{}"));
    EXPECT_EQ(WebHost::GetSyncCounts().Started, before + 1);
  }
  std::filesystem::remove_all(base);
}

TEST(WebHostInsetsTest, CssInsetsBecomeScreenPixelsAtTheDevicePixelRatio) {
  struct Case {
    const char* Name;
    float Top, Right, Bottom, Left, Ratio;
    WebHost::SafeInsets Expected;  // left, bottom, right, top
  };
  // NaN compares false with everything, so a plain test for values below zero would let it
  // through; infinity passes such a test too. Both need their own rows.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The inputs go round from the top, the result starts at the left. In "sideways", 0, 47, 21, 47
  // at ratio 3 gives left 141, bottom 63, right 141, top 0. In the last row only the left inset
  // survives, as 8 * 2 = 16.
  const Case cases[] = {
      {"no insets", 0, 0, 0, 0, 3, {0, 0, 0, 0}},
      {"notch and home bar upright", 47, 0, 34, 0, 3, {0, 102, 0, 141}},
      {"sideways", 0, 47, 21, 47, 3, {141, 63, 141, 0}},
      {"fractional ratio", 10, 0, 0, 0, 2.625f, {0, 0, 0, 26.25f}},
      {"no ratio counts as 1", 20, 0, 10, 0, 0, {0, 10, 0, 20}},
      {"a broken ratio counts as 1", 20, 0, 10, 0, nan, {0, 10, 0, 20}},
      {"negative and broken insets count as 0", -5, nan, inf, 8, 2, {16, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WebHost::InsetsInPixels(c.Top, c.Right, c.Bottom, c.Left, c.Ratio), c.Expected);
  }
}

TEST_F(WebHostTest, ThePageShownListenerHearsEveryChangeAndAHiddenPageFlushesTheSave) {
  // Each storage test has its own folder name, so tests running at the same time in separate
  // processes do not delete each other's files.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("scrubin-webhost-shown-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(base);
  WebHost::MountDataFolder((base / "data").string(), [](bool) {});
  std::vector<bool> heard;
  WebHost::SetPageShownListener([&](bool shown) { heard.push_back(shown); });
  const std::uint32_t before = WebHost::GetSyncCounts().Started;
  WebHost::SetPageShown(false);
  EXPECT_FALSE(WebHost::PageShown());
  EXPECT_EQ(WebHost::GetSyncCounts().Started, before + 1) << "hidden: the save is written back";
  WebHost::SetPageShown(true);
  EXPECT_TRUE(WebHost::PageShown());
  EXPECT_EQ(WebHost::GetSyncCounts().Started, before + 1) << "shown: nothing to write";
  // The listener refers to a local vector, so it must be removed before the test ends. The two
  // changes after this must leave the vector at its two entries.
  WebHost::SetPageShownListener(nullptr);
  WebHost::SetPageShown(false);
  WebHost::SetPageShown(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  std::filesystem::remove_all(base);
}

// A tab that hands the save to another writes it back once more and then never again, however
// much it still saves; the hand-over is confirmed once, after that last write-back.
TEST_F(WebHostTest, AReleasedSaveIsWrittenBackOnceMoreAndThenNeverAgain) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("scrubin-webhost-release-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(base);
  const std::string folder = (base / "data").string();
  WebHost::MountDataFolder(folder, [](bool) {});
  ASSERT_TRUE(Files::WriteAtomic(folder + "/save.json", "{\"level\": 3}"));
  // Taken after the save was written, so that write's own write-back is not counted as the final
  // one.
  const WebHost::SyncCounts before = WebHost::GetSyncCounts();
  int released = 0;
  EXPECT_FALSE(WebHost::SaveReleased());
  WebHost::ReleaseSave([&]() { ++released; });
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(WebHost::SaveReleased());
  EXPECT_EQ(WebHost::GetSyncCounts().Finished, before.Finished + 1) << "the last write-back";

  // The write itself still succeeds, as only the copy to storage has ended. This write, the
  // explicit sync, the flush and the hidden page are four separate ways to start a write-back, and
  // none may raise the count.
  ASSERT_TRUE(Files::WriteAtomic(folder + "/save.json", "{\"level\": 2}"));
  WebHost::SyncDataFolder();
  WebHost::FlushDataFolder();
  WebHost::SetPageShown(false);
  WebHost::SetPageShown(true);
  EXPECT_EQ(WebHost::GetSyncCounts().Started, before.Started + 1) << "nothing more is written back";
  WebHost::ReleaseSave([&]() { ++released; });
  EXPECT_EQ(released, 2) << "asking again is answered at once";
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace Engine::Platform
