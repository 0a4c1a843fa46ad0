/*
 * Wraps level indexes of either sign into the list and reports an empty list as an error.
 */
#include "engine/core/Log.h"
#include "game/level/LevelIndex.h"

#include <gtest/gtest.h>

#include <climits>

TEST(LevelIndex, WrapsAroundTheListAndNeverGoesNegative) {
  struct Case {
    int Index, Count, Expected;
  };
  // -4 of 3 leaves remainder -1 in C++, so one count has to be added to give 2.
  for (const Case& c : {Case{0, 3, 0}, Case{2, 3, 2}, Case{3, 3, 0}, Case{7, 3, 1}, Case{-1, 3, 2}, Case{-3, 3, 0},
                        Case{-4, 3, 2}, Case{INT_MIN, 3, 1}, Case{INT_MAX, 5, 2}, Case{5, 1, 0}}) {
    EXPECT_EQ(WrapLevelIndex(c.Index, c.Count), c.Expected) << c.Index << " of " << c.Count;
  }
  Engine::LogCapture capture;
  EXPECT_EQ(WrapLevelIndex(4, 0), 0);
  EXPECT_EQ(capture.CountErrors(), 1u);
}
