/*
 * Raises events on a new hub without a level manager and checks that nothing is logged.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelNotifier.h"

#include <gtest/gtest.h>

TEST(LevelNotifierTest, AFreshHubRaisesQuietly) {
  Engine::Runtime runtime;
  LevelNotifier hub;
  Engine::LogCapture capture;
  hub.OnLevelComplete.Raise();
  hub.OnStageStart.Raise();
  hub.OnLevelInit.Raise();
  EXPECT_FALSE(hub.OnLevelStart.Remove(Engine::HandlerId{99}));
  // A new hub already carries one start handler, and removing an unknown id leaves it there.
  EXPECT_EQ(hub.OnLevelStart.Count(), 1u);
  EXPECT_EQ(hub.Manager(), nullptr);
  EXPECT_TRUE(capture.Entries.empty());
}
