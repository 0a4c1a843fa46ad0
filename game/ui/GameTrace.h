#pragma once
// The game's own trace of how a player moves through it, written to analytics.jsonl beside the
// level events: when a tutorial begins and completes and when an operation starts and completes,
// each with the seconds of game time since that tutorial or operation began (0 at a begin):
//   {"event":"tutorial","status":"begin","name":"Merge","seconds":0}
//   {"event":"operation","status":"complete","kind":"ScalpelOperation","level":3,"seconds":2.4}
// Funnels read from it show where players get stuck, and the campaign checks read it too.
//
// One per runtime (runtime.Service<GameTrace>()). The level flow sets the one-based number of the
// level being played; it is 0 where no level runs (the sandbox scenes).

#include "engine/core/Runtime.h"

#include <string_view>

class GameTrace {
 public:
  explicit GameTrace(Engine::Runtime& runtime) : _runtime(runtime) {}

  void SetLevel(int levelNumber) { _level = levelNumber; }
  [[nodiscard]] int Level() const { return _level; }

  void TutorialBegin(std::string_view name);
  void TutorialComplete(std::string_view name, double seconds);
  // `kind` is the operation's class name ("ScalpelOperation").
  void OperationStart(std::string_view kind);
  void OperationComplete(std::string_view kind, double seconds);

 private:
  void Tutorial(const char* status, std::string_view name, double seconds);
  void Operation(const char* status, std::string_view kind, double seconds);

  Engine::Runtime& _runtime;
  int _level = 0;
};
