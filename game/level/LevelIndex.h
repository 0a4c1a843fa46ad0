#pragma once
// Which authored level a saved level index plays: the index wraps around the level list, so the
// campaign repeats after its last level. A negative index (a damaged or hand-edited save) still
// lands on a valid level: the remainder is taken towards negative infinity, never below 0.

// The position in a list of `count` levels; 0 (with an error logged) for an empty list. The level
// flow (LevelShifter) and the level-scene list (LevelsContainer) both pick their level with it.
int WrapLevelIndex(int levelIndex, int count);
