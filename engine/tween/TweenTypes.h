#pragma once
// Small enums shared by tweens and their authored settings, and the names authored files use
// for them (so a component field of these types can be authored; see TypeBuilder.h).

#include <cstdint>
#include <string_view>
#include <utility>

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
  Linear,       // straight segments through the points
  CatmullRom,   // a smooth curve through every point
  CubicBezier,  // points in groups of three: control near the previous point, control near the next, next point
};

// The space in which a path tween orients its target when orientation is switched on
// (TweenHandle::SetOrientToPath); it changes nothing otherwise.
enum class PathMode : std::uint8_t {
  Ignore,          // never rotate
  Full3D,          // forward along the path
  TopDown2D,       // turn about the world y axis only
  SideScroller2D,  // turn about the world z axis only (right along the path)
};

// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;

template <>
struct EnumNames<LoopType> {
  static constexpr std::pair<std::string_view, LoopType> Values[] = {
      {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
};

template <>
struct EnumNames<RotateMode> {
  static constexpr std::pair<std::string_view, RotateMode> Values[] = {{"Fast", RotateMode::Fast},
                                                                       {"FastBeyond360", RotateMode::FastBeyond360}};
};

template <>
struct EnumNames<PathType> {
  static constexpr std::pair<std::string_view, PathType> Values[] = {
      {"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom}, {"CubicBezier", PathType::CubicBezier}};
};

template <>
struct EnumNames<PathMode> {
  static constexpr std::pair<std::string_view, PathMode> Values[] = {{"Ignore", PathMode::Ignore},
                                                                     {"Full3D", PathMode::Full3D},
                                                                     {"TopDown2D", PathMode::TopDown2D},
                                                                     {"SideScroller2D", PathMode::SideScroller2D}};
};

}  // namespace Engine
