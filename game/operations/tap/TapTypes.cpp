// Authored fields of the tap operations and the stapler.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/operations/tap/IncisionStaplerOperation.h"
#include "game/operations/tap/Stapler.h"
#include "game/operations/tap/TapOperation.h"

// These fields are shared by every tap operation. For an IncisionStaplerOperation, leaving _anim
// empty is what makes it borrow the scalpel's clip.
void TapOperation::Describe(Engine::TypeBuilder<TapOperation>& t) {
  t.Field("_anim", &TapOperation::_anim)
      .Field("_animationName", &TapOperation::_animationName)
      .Field("_layerMask", &TapOperation::_layerMask)
      .Field("_delayBeforeCoroutine", &TapOperation::_delayBeforeCoroutine);
  IdleHint::Describe(t, &TapOperation::_hint, false);
}

void SimpleTapOperation::Describe(Engine::TypeBuilder<SimpleTapOperation>& t) {
  // The count also sets how much of the clip a tap plays: with 4 taps, a 2 second clip advances
  // 0.5 seconds a step.
  t.Field("_tapsCount", &SimpleTapOperation::_tapsCount);
}

void IncisionStaplerOperation::Describe(Engine::TypeBuilder<IncisionStaplerOperation>& t) {
  // The number of entries in _clamps is the number of steps, so there is no separate count to keep
  // in line.
  t.Field("_clamps", &IncisionStaplerOperation::_clamps)
      .Field("_moveDown", &IncisionStaplerOperation::_moveDown)
      .Field("_moveUp", &IncisionStaplerOperation::_moveUp)
      .Field("_await", &IncisionStaplerOperation::_await);
}

void Stapler::Describe(Engine::TypeBuilder<Stapler>& t) {
  // This is the instrument's own stapling clip, separate from the operation's fields of the same
  // names.
  t.Field("_anim", &Stapler::_anim)
      .Field("_animationName", &Stapler::_animationName)
      .Field("_stapleSound", &Stapler::_stapleSound)
      .Field("_stapleVolume", &Stapler::_stapleVolume);
}

void RegisterTapTypes(Engine::TypeRegistry& registry) {
  // TapOperation leaves _stepsCount pure virtual and cannot be created itself; it serves as the
  // base of the next two.
  registry.Register<TapOperation>("TapOperation").Base<Operation>();
  registry.Register<SimpleTapOperation>("SimpleTapOperation").Base<TapOperation>();
  registry.Register<IncisionStaplerOperation>("IncisionStaplerOperation").Base<TapOperation>();
  registry.Register<Stapler>("Stapler").Base<Instrument>();
}
