#pragma once
// The heart monitor window as the operation tests lay it out in their inline scenes: a canvas with
// an inactive "Monitor" window whose "Screen" holds the HeartView, its trace and its sweep. The
// objects of a scene's "objects" list, with no comma after the last; a test scene splices them in.

namespace GameTesting {

inline constexpr const char* HEART_MONITOR_OBJECTS = R"(
    {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"id": "monitor", "name": "Monitor", "parent": "canvas", "active": false,
     "components": [{"type": "RectTransform"}, {"type": "Window"}]},
    {"id": "screen", "name": "Screen", "parent": "monitor",
     "components": [{"type": "RectTransform"},
       {"type": "HeartView", "_maskTween": "#sweep:MoveAnchoredTween", "_cardioTween": "#trace:AlphaTween",
        "_view": "#trace:Image", "_inactive": "art/heart/trace-flat.svg", "_active": "art/heart/trace-beat.svg"}]},
    {"id": "trace", "name": "Trace", "parent": "screen",
     "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AlphaTween", "_startAlpha": 0.5, "_endAlpha": 1, "_duration": 0.2}]},
    {"id": "sweep", "name": "Sweep", "parent": "screen",
     "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "MoveAnchoredTween", "_startPosition": [-100, 0], "_endPosition": [100, 0], "_duration": 1}]})";

}  // namespace GameTesting
