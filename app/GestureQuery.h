#pragma once
// The page's read-only question "what would a finger do next?" (for the browser test, which then
// does it with real touch events): the gesture planner's answer as one line of JSON, in the CSS
// pixels of the canvas (origin top-left, y down), which is where a browser's touch events land.
//
//   {"kind":"stroke","reason":"operation","from":[x,y],"to":[x,y],"stepCap":c,"progress":p,
//    "operation":"ScalpelOperation","object":"Appendix Incision","level":0,"levelComplete":false}
//
// "kind" is wait, tap, drag, stroke, hold (keep the finger down: press at "from" when it is up,
// else move it to "to"; ask again next frame) or unsupported; "reason" says what the gesture is
// for (start, next-level, target, merge, operation, busy, tutorial). "from"/"to" are left out for
// wait and unsupported; "stepCap" (the largest movement per frame that counts in full, CSS
// pixels), "progress", "operation" and "object" come with a stroke, a hold or an unsupported
// operation. "level" is the save's zero-based level
// index and "levelComplete" the running level's state, both null outside the game scene.

#include "engine/core/Math.h"
#include "game/autoplay/GesturePlanner.h"

#include <optional>
#include <string>

namespace App {

// The game's window in its own pixels (runtime.Screen) and the canvas's size in CSS pixels.
struct CanvasView {
  Engine::Vec2 Window{0};
  Engine::Vec2 Css{0};
};

// Window pixels (y up) to the canvas's CSS pixels (y down); a view without area keeps the window's
// pixels, flipped.
[[nodiscard]] Engine::Vec2 ToCss(const CanvasView& view, Engine::Vec2 window);

struct LevelState {
  int LevelIndex = 0;
  bool Complete = false;
};

[[nodiscard]] std::string DescribeGesture(const Autoplay::Gesture& gesture, const CanvasView& view,
                                          const std::optional<LevelState>& level);

// The running game's next gesture, described (null JSON when no game runs).
[[nodiscard]] std::string NextGestureJson(const CanvasView& view);

}  // namespace App
