/*
 * Builds tweens that animate a transform's position, rotation or scale. Each public function picks
 * a getter and setter pair and an interpolation kind, packs its goal into a Vec4 and fills a
 * TweenDefinition, which goes to the TweenManager of the target's own runtime. Values travel as
 * Vec4 in both directions, so one pair of function signatures serves vectors and quaternions
 * alike. Nothing here reads or changes the transform at creation time; the accessors are only
 * stored for the manager to call.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine::Tween {

Runtime& RuntimeOf(const SceneObject& target) {
  const Scene* scene = target.GetScene();
  return scene != nullptr ? scene->GetRuntime() : Runtime::Current();
}

Runtime& RuntimeOf(const Transform& target) {
  return RuntimeOf(target.Owner());
}

// The component looks up its runtime itself and may return null, in which case the current runtime
// is used.
Runtime& RuntimeOf(const Component& target) {
  Runtime* runtime = target.FindRuntime();
  return runtime != nullptr ? *runtime : Runtime::Current();
}

namespace {

// The cast is valid only for a pointer stored from a Transform, as Start, Punch and PathTo do.
// Tween::To may store another owner type in Target, but it leaves Get and Set null, so these
// accessors never receive it.
Transform& T(void* target) {
  return *static_cast<Transform*>(target);
}
// The fourth component is padding: U3 drops it on the way back.
Vec4 P3(const Vec3& v) {
  return {v.x, v.y, v.z, 0};
}
Vec3 U3(const Vec4& v) {
  return {v.x, v.y, v.z};
}
Vec4 PQ(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
// The Quat constructor takes w first while the Vec4 keeps it last, so the order here must mirror
// PQ. The identity packs as {0, 0, 0, 1} and comes back as Quat(1, 0, 0, 0).
Quat UQ(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}

Vec4 GetPosition(void* t) {
  return P3(T(t).Position());
}
void SetPosition(void* t, const Vec4& v) {
  T(t).SetPosition(U3(v));
}
Vec4 GetLocalPosition(void* t) {
  return P3(T(t).LocalPosition());
}
void SetLocalPosition(void* t, const Vec4& v) {
  T(t).SetLocalPosition(U3(v));
}
Vec4 GetLocalScale(void* t) {
  return P3(T(t).LocalScale());
}
void SetLocalScale(void* t, const Vec4& v) {
  T(t).SetLocalScale(U3(v));
}
Vec4 GetEuler(void* t) {
  return P3(T(t).EulerAngles());
}
void SetEuler(void* t, const Vec4& v) {
  T(t).SetEulerAngles(U3(v));
}
Vec4 GetLocalEuler(void* t) {
  return P3(T(t).LocalEulerAngles());
}
void SetLocalEuler(void* t, const Vec4& v) {
  T(t).SetLocalEulerAngles(U3(v));
}
Vec4 GetRotation(void* t) {
  return PQ(T(t).Rotation());
}
void SetRotation(void* t, const Vec4& v) {
  T(t).SetRotation(UQ(v));
}
Vec4 GetLocalRotation(void* t) {
  return PQ(T(t).LocalRotation());
}
void SetLocalRotation(void* t, const Vec4& v) {
  T(t).SetLocalRotation(UQ(v));
}

// `get` and `set` must be a matching pair in the same space and packing as `goal`, since nothing
// checks this. `mode` matters to Euler tweens only; other callers leave the default.
TweenHandle Start(Transform& target, Detail::TweenGetter get, Detail::TweenSetter set, Detail::TweenInterp interp,
                  const Vec4& goal, float duration, RotateMode mode = RotateMode::Fast) {
  TweenDefinition definition;
  // Life and Target must come from the same object: the life block is what tells the manager that
  // the raw Target pointer has died.
  definition.Life = target.GetLifeBlock();
  definition.Target = &target;
  definition.Get = get;
  definition.Set = set;
  definition.Interp = interp;
  definition.End = goal;
  definition.Duration = duration;
  definition.Rotate = mode;
  return TweenManager::Of(RuntimeOf(target)).Create(std::move(definition));
}

// Unlike Start, End carries an offset instead of a goal. A punch of {0, 1, 0} on a local position
// of {2, 3, 0} swings towards {2, 4, 0} and settles back on {2, 3, 0}.
TweenHandle Punch(Transform& target, Detail::TweenGetter get, Detail::TweenSetter set, const Vec3& punch,
                  float duration, int vibrato, float elasticity) {
  TweenDefinition definition;
  definition.Life = target.GetLifeBlock();
  definition.Target = &target;
  definition.Get = get;
  definition.Set = set;
  definition.Interp = Detail::TweenInterp::Punch;
  definition.End = P3(punch);
  definition.Duration = duration;
  definition.Vibrato = vibrato;
  definition.Elasticity = elasticity;
  return TweenManager::Of(RuntimeOf(target)).Create(std::move(definition));
}

}  // namespace

TweenHandle MoveTo(Transform& target, const Vec3& position, float duration) {
  return Start(target, GetPosition, SetPosition, Detail::TweenInterp::Lerp, P3(position), duration);
}

TweenHandle LocalMoveTo(Transform& target, const Vec3& localPosition, float duration) {
  return Start(target, GetLocalPosition, SetLocalPosition, Detail::TweenInterp::Lerp, P3(localPosition), duration);
}

TweenHandle ScaleTo(Transform& target, const Vec3& localScale, float duration) {
  return Start(target, GetLocalScale, SetLocalScale, Detail::TweenInterp::Lerp, P3(localScale), duration);
}

TweenHandle RotateTo(Transform& target, const Vec3& eulerDegrees, float duration, RotateMode mode) {
  return Start(target, GetEuler, SetEuler, Detail::TweenInterp::Euler, P3(eulerDegrees), duration, mode);
}

TweenHandle LocalRotateTo(Transform& target, const Vec3& eulerDegrees, float duration, RotateMode mode) {
  return Start(target, GetLocalEuler, SetLocalEuler, Detail::TweenInterp::Euler, P3(eulerDegrees), duration, mode);
}

TweenHandle RotateToQuaternion(Transform& target, const Quat& rotation, float duration) {
  // A quaternion and its double describe the same rotation, so normalizing keeps the orientation
  // while giving the interpolation a unit-length goal.
  return Start(target, GetRotation, SetRotation, Detail::TweenInterp::Slerp, PQ(Math::NormalizeOrIdentity(rotation)),
               duration);
}

TweenHandle LocalRotateToQuaternion(Transform& target, const Quat& rotation, float duration) {
  return Start(target, GetLocalRotation, SetLocalRotation, Detail::TweenInterp::Slerp,
               PQ(Math::NormalizeOrIdentity(rotation)), duration);
}

TweenHandle PathTo(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode,
                   int resolution) {
  TweenDefinition definition;
  definition.Life = target.GetLifeBlock();
  definition.Target = &target;
  definition.Get = GetPosition;
  definition.Set = SetPosition;
  definition.Interp = Detail::TweenInterp::Path;
  // Read before the vector is moved from below. Waypoints {1, 0, 0} and {4, 2, 0} give an End of
  // {4, 2, 0, 0}; calling back() on an empty vector would be undefined, hence the zero.
  definition.End = waypoints.empty() ? Vec4(0) : P3(waypoints.back());
  definition.Duration = duration;
  definition.Waypoints = std::move(waypoints);
  definition.Path = type;
  definition.Mode = mode;
  definition.Resolution = resolution;
  return TweenManager::Of(RuntimeOf(target)).Create(std::move(definition));
}

// Punching the local value keeps the swing relative to the parent, which may move meanwhile.
TweenHandle PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, GetLocalPosition, SetLocalPosition, punch, duration, vibrato, elasticity);
}

TweenHandle PunchRotation(Transform& target, const Vec3& punchDegrees, float duration, int vibrato, float elasticity) {
  return Punch(target, GetLocalEuler, SetLocalEuler, punchDegrees, duration, vibrato, elasticity);
}

TweenHandle PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, GetLocalScale, SetLocalScale, punch, duration, vibrato, elasticity);
}

}  // namespace Engine::Tween
