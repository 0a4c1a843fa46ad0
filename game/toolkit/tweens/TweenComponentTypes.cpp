// Authored fields of the tween components.
#include "game/toolkit/tweens/TweenComponentTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/toolkit/tweens/MoveTween.h"

namespace DarirUreDuvideder::Tweens {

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

void MoveTween::Describe(Engine::TypeBuilder<MoveTween>& t) {
  t.Field("_useLocalSpace", &MoveTween::_useLocalSpace)
      .Field("_startPosition", &MoveTween::_startPosition)
      .Field("_endPosition", &MoveTween::_endPosition);
}

}  // namespace DarirUreDuvideder::Tweens

void RegisterTweenTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::Tweens;
  // Abstract: lets "#id:AbstractTween" name any tween component.
  registry.Register<AbstractTween>("AbstractTween");
  registry.Register<MoveTween>("MoveTween").Base<AbstractTween>();
}
