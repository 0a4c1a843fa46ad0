#pragma once
// Small enums shared by tweens and their authored settings.

#include <cstdint>

namespace Engine {

// What a tween does at the end of a loop when it has more loops to go.
enum class LoopType : std::uint8_t {
  Restart,      // jump back to the start value
  Yoyo,         // play backwards to the start value, then forwards again
  Incremental,  // continue from the end value by the same difference
};

// How Euler-angle tweens turn.
enum class RotateMode : std::uint8_t {
  Fast,           // the shortest way on every axis (never more than 180 degrees)
  FastBeyond360,  // the full numeric difference of the angles, so 720 is two whole turns
};

enum class PathType : std::uint8_t {
  Linear,      // straight segments through the points
  CatmullRom,  // a smooth curve through every point
  CubicBezier, // points in groups of three: control near the previous point, control near the next, next point
};

// The space in which a path tween orients its target when orientation is switched on
// (TweenHandle::SetOrientToPath); it changes nothing otherwise.
enum class PathMode : std::uint8_t {
  Ignore,         // never rotate
  Full3D,         // forward along the path
  TopDown2D,      // turn about the world y axis only
  SideScroller2D, // turn about the world z axis only (right along the path)
};

}  // namespace Engine
