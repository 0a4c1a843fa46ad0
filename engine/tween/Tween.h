#pragma once
// Starting tweens. Each function starts a playing tween on the TweenManager of its target's runtime
// (the runtime of the scene the target is in, whichever runtime is current; the current one only
// for a target in no scene) and returns its handle; chain the settings on it:
//
//   Engine::Tween::MoveTo(transform, {0, 1, 0}, 0.5f).SetEase(Engine::Ease::Linear).SetLoops(2,
//   Engine::LoopType::Yoyo);
//
// Goals are in world space unless the name says Local; rotations are in degrees. The start value
// is read from the property when the tween first runs, not when it is created. Punches end exactly
// where they began. For properties of other modules' objects (UI anchored positions, colours,
// alphas, material values) use To() with a getter and a setter on the object that owns them; the
// tween dies with that object.

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <vector>

namespace Engine {

class Component;
class SceneObject;
class Transform;

namespace Tween {

// The runtime whose TweenManager animates `target`: the one of the scene it is in; the current
// runtime for a target in no scene (a detached object).
[[nodiscard]] Runtime& RuntimeOf(const SceneObject& target);
[[nodiscard]] Runtime& RuntimeOf(const Transform& target);
[[nodiscard]] Runtime& RuntimeOf(const Component& target);

[[nodiscard]] TweenHandle MoveTo(Transform& target, const Vec3& position, float duration);
[[nodiscard]] TweenHandle LocalMoveTo(Transform& target, const Vec3& localPosition, float duration);
[[nodiscard]] TweenHandle ScaleTo(Transform& target, const Vec3& localScale, float duration);
// Euler-angle rotations (z, then x, then y, as Transform's Euler angles).
[[nodiscard]] TweenHandle RotateTo(Transform& target, const Vec3& eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
[[nodiscard]] TweenHandle LocalRotateTo(Transform& target, const Vec3& eulerDegrees, float duration,
                                        RotateMode mode = RotateMode::Fast);
// Rotations towards a quaternion, always the shortest way.
[[nodiscard]] TweenHandle RotateToQuaternion(Transform& target, const Quat& rotation, float duration);
[[nodiscard]] TweenHandle LocalRotateToQuaternion(Transform& target, const Quat& rotation, float duration);
// The world position through `waypoints` (the path starts wherever the target is when the tween
// starts). `resolution` is the number of samples per curved segment used to walk the path at an
// even speed.
[[nodiscard]] TweenHandle PathTo(Transform& target, std::vector<Vec3> waypoints, float duration,
                                 PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                                 int resolution = 10);
// Punches of the local position, local Euler angles or local scale: the value swings towards
// start + punch and back `vibrato` times (at least once), each swing past the rest value scaled by
// `elasticity` (clamped to [0, 1]), dying out to end on the start value.
[[nodiscard]] TweenHandle PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                                        float elasticity = 1);
[[nodiscard]] TweenHandle PunchRotation(Transform& target, const Vec3& punchDegrees, float duration, int vibrato = 10,
                                        float elasticity = 1);
[[nodiscard]] TweenHandle PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);

// How a value type travels through a tween (as up to four floats).
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
  static Vec4 Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const Vec4& v) { return v.x; }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Lerp;
};
template <>
struct ValueTraits<Vec2> {
  static Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0, 0}; }
  static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Lerp;
};
template <>
struct ValueTraits<Vec3> {
  static Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
  static Vec3 Unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Lerp;
};
template <>
struct ValueTraits<Vec4> {
  static Vec4 Pack(const Vec4& v) { return v; }
  static Vec4 Unpack(const Vec4& v) { return v; }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Lerp;
};
template <>
struct ValueTraits<Color> {
  static Vec4 Pack(const Color& c) { return {c.R, c.G, c.B, c.A}; }
  static Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Lerp;
};
template <>
struct ValueTraits<Quat> {
  static Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
  static Quat Unpack(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
  static constexpr Detail::TweenInterp INTERP = Detail::TweenInterp::Slerp;
};

// A tween of any property of `owner` (a scene object, a component or a transform) read and
// written through `get` and `set`; floats, Vec2/3/4 and colours are interpolated component-wise,
// quaternions the shortest way. The tween is killed silently when `owner` is destroyed, so `get`
// and `set` may capture a raw pointer to it.
template <class T, class U>
requires Referable<U>
[[nodiscard]] TweenHandle To(U& owner, std::function<T()> get, std::function<void(const T&)> set, const T& goal,
                             float duration) {
  TweenDefinition definition;
  definition.Life = owner.GetLifeBlock();
  definition.Target = &owner;
  if (get && set) {
    definition.CustomGet = [get = std::move(get)] { return ValueTraits<T>::Pack(get()); };
    definition.CustomSet = [set = std::move(set)](const Vec4& v) { set(ValueTraits<T>::Unpack(v)); };
  }
  definition.Interp = ValueTraits<T>::INTERP;
  definition.End = ValueTraits<T>::Pack(goal);
  definition.Duration = duration;
  return TweenManager::Of(RuntimeOf(owner)).Create(std::move(definition));
}

}  // namespace Tween
}  // namespace Engine
