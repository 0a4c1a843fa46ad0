/*
 * Wraps any level index, negative ones included, into 0..count-1.
 */
#include "game/level/LevelIndex.h"

#include "engine/core/Log.h"

int WrapLevelIndex(int levelIndex, int count) {
  if (count <= 0) {
    Engine::Log::Error("No levels to choose from (level index {})", levelIndex);
    return 0;
  }
  const int r = levelIndex % count;
  // The C++ remainder keeps the dividend's sign: -1 % 5 is -1, which becomes 4.
  return r < 0 ? r + count : r;
}
