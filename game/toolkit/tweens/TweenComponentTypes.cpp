// Authored fields of the tween components.
#include "game/toolkit/tweens/TweenComponentTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/toolkit/tweens/AlphaTween.h"
#include "game/toolkit/tweens/MoveAnchoredTween.h"
#include "game/toolkit/tweens/MoveTween.h"
#include "game/toolkit/tweens/PathTween.h"
#include "game/toolkit/tweens/PunchPosition.h"
#include "game/toolkit/tweens/QuaternionRotationTween.h"
#include "game/toolkit/tweens/RotationTween.h"
#include "game/toolkit/tweens/ScaleTween.h"
#include "game/toolkit/tweens/TransformTween.h"

namespace DarirUreDuvideder::Tweens {

// Lists the shared fields once for the whole family. As a member of the class, Describe may take
// pointers to fields outside code cannot reach, which is why each class has its own.
void AbstractTween::Describe(Engine::TypeBuilder<AbstractTween>& t) {
  t.Field("_ignoreTimeScale", &AbstractTween::_ignoreTimeScale)
      .Field("_duration", &AbstractTween::_duration)
      .Field("_delay", &AbstractTween::_delay)
      .Field("_easeType", &AbstractTween::_easeType)
      .Field("_canBeInterrupted", &AbstractTween::_canBeInterrupted)
      .Field("_executeOnEnable", &AbstractTween::_executeOnEnable)
      .Field("_overrideValueOnAwake", &AbstractTween::_overrideValueOnAwake)
      .Field("_overrideValueOnExecute", &AbstractTween::_overrideValueOnExecute)
      .Field("_loopType", &AbstractTween::_loopType)
      .Field("_loopCount", &AbstractTween::_loopCount)
      .Field("_target", &AbstractTween::_target);
}

// The strings are the names used by authored data, so a renamed member can keep its old string.
void MoveTween::Describe(Engine::TypeBuilder<MoveTween>& t) {
  t.Field("_useLocalSpace", &MoveTween::_useLocalSpace)
      .Field("_startPosition", &MoveTween::_startPosition)
      .Field("_endPosition", &MoveTween::_endPosition);
}

void AlphaTween::Describe(Engine::TypeBuilder<AlphaTween>& t) {
  t.Field("_startAlpha", &AlphaTween::_startAlpha).Field("_endAlpha", &AlphaTween::_endAlpha);
}

// Unlike MoveTween there is no local-space switch to author.
void MoveAnchoredTween::Describe(Engine::TypeBuilder<MoveAnchoredTween>& t) {
  t.Field("_startPosition", &MoveAnchoredTween::_startPosition).Field("_endPosition", &MoveAnchoredTween::_endPosition);
}

// The rotate mode is authored because it decides how the angle difference is read: 0 to 720 is two
// turns by default and none with Fast.
void RotationTween::Describe(Engine::TypeBuilder<RotationTween>& t) {
  t.Field("_rotateMode", &RotationTween::_rotateMode)
      .Field("_startRotation", &RotationTween::_startRotation)
      .Field("_endRotation", &RotationTween::_endRotation);
}

// Takes a space switch where RotationTween takes a rotate mode, as a quaternion play goes the
// shortest way regardless.
void QuaternionRotationTween::Describe(Engine::TypeBuilder<QuaternionRotationTween>& t) {
  t.Field("_useLocalSpace", &QuaternionRotationTween::_useLocalSpace)
      .Field("_startRotation", &QuaternionRotationTween::_startRotation)
      .Field("_endRotation", &QuaternionRotationTween::_endRotation);
}

// An end that is not authored keeps the zero default from ScaleTween.h.
void ScaleTween::Describe(Engine::TypeBuilder<ScaleTween>& t) {
  t.Field("_startScale", &ScaleTween::_startScale).Field("_endScale", &ScaleTween::_endScale);
}

// _path holds the references only. The positions and the start pose stay out, because OnCreate
// reads them from the live transforms.
void PathTween::Describe(Engine::TypeBuilder<PathTween>& t) {
  t.Field("_pathType", &PathTween::_pathType)
      .Field("_pathMode", &PathTween::_pathMode)
      .Field("_path", &PathTween::_path);
}

// The three flags steer ResetValue alone; leaving them at false makes a reset do nothing, while a
// play still moves, turns and scales the target.
void TransformTween::Describe(Engine::TypeBuilder<TransformTween>& t) {
  t.Field("_needMove", &TransformTween::_needMove)
      .Field("_needRotate", &TransformTween::_needRotate)
      .Field("_needScale", &TransformTween::_needScale)
      .Field("_start", &TransformTween::_start)
      .Field("_end", &TransformTween::_end);
}

}  // namespace DarirUreDuvideder::Tweens

// Stands outside the namespace block because PunchPosition is declared in the global namespace.
void PunchPosition::Describe(Engine::TypeBuilder<PunchPosition>& t) {
  t.Field("_punch", &PunchPosition::_punch)
      .Field("_vibrato", &PunchPosition::_vibrato)
      .Field("_elasticity", &PunchPosition::_elasticity);
}

// A new tween needs a line here as well as its Describe; the using directive lets the namespaced
// classes be named beside the global PunchPosition.
void RegisterTweenTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::Tweens;
  // Abstract: lets "#id:AbstractTween" name any tween component.
  registry.Register<AbstractTween>("AbstractTween");
  // Base adds the AbstractTween fields, so the concrete Describe functions above list only their
  // own.
  registry.Register<AlphaTween>("AlphaTween").Base<AbstractTween>();
  registry.Register<MoveAnchoredTween>("MoveAnchoredTween").Base<AbstractTween>();
  registry.Register<MoveTween>("MoveTween").Base<AbstractTween>();
  registry.Register<RotationTween>("RotationTween").Base<AbstractTween>();
  registry.Register<QuaternionRotationTween>("QuaternionRotationTween").Base<AbstractTween>();
  registry.Register<ScaleTween>("ScaleTween").Base<AbstractTween>();
  registry.Register<PathTween>("PathTween").Base<AbstractTween>();
  registry.Register<PunchPosition>("PunchPosition").Base<AbstractTween>();
  registry.Register<TransformTween>("TransformTween").Base<AbstractTween>();
}
