// Authored fields of the stroke operations.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/stroke/HintedSwipeOperation.h"
#include "game/operations/stroke/IncisionBeads.h"
#include "game/operations/stroke/ScalpelOperation.h"
#include "game/operations/stroke/SwipeOperation.h"

// Binds authored names to members. Only set-up values are listed; running state such as
// _currUIDistance and the stray sums stays out and starts from the header's initial values.
void SwipeOperation::Describe(Engine::TypeBuilder<SwipeOperation>& t) {
  t.Field("Anim", &SwipeOperation::Anim)
      .Field("AnimationName", &SwipeOperation::AnimationName)
      .Field("_startPoint", &SwipeOperation::_startPoint)
      .Field("_endPoint", &SwipeOperation::_endPoint)
      .Field("_inputTypes", &SwipeOperation::_inputTypes)
      .Field("_strayTolerance", &SwipeOperation::_strayTolerance)
      .Field("_strayWorst", &SwipeOperation::_strayWorst)
      .Field("_strokeShare", &SwipeOperation::_strokeShare);
}

// Adds no names of its own: IdleHint describes its fields through the pointer to the _hint member.
void HintedSwipeOperation::Describe(Engine::TypeBuilder<HintedSwipeOperation>& t) {
  IdleHint::Describe(t, &HintedSwipeOperation::_hint, true);
}

// _lineTextureOffset is not authored; it starts at 0 and is handed to GuideLine::Update on every
// refresh.
void ScalpelOperation::Describe(Engine::TypeBuilder<ScalpelOperation>& t) {
  t.Field("_line", &ScalpelOperation::_line)
      .Field("_lineSpeed", &ScalpelOperation::_lineSpeed)
      .Field("_lineOffsetY", &ScalpelOperation::_lineOffsetY);
}

// _target and _shown are left out because they are the running progress, not settings.
void IncisionBeads::Describe(Engine::TypeBuilder<IncisionBeads>& t) {
  t.Field("_sprite", &IncisionBeads::_sprite)
      .Field("_count", &IncisionBeads::_count)
      .Field("_length", &IncisionBeads::_length)
      .Field("_size", &IncisionBeads::_size)
      .Field("_spread", &IncisionBeads::_spread)
      .Field("_growth", &IncisionBeads::_growth)
      .Field("_growRate", &IncisionBeads::_growRate);
}

// Lists the line fields again because this class derives from SwipeOperation directly and shares
// no line members with ScalpelOperation.
void ShaderScalpelOperation::Describe(Engine::TypeBuilder<ShaderScalpelOperation>& t) {
  t.Field("_mesh", &ShaderScalpelOperation::_mesh)
      .Field("_line", &ShaderScalpelOperation::_line)
      .Field("_lineSpeed", &ShaderScalpelOperation::_lineSpeed)
      .Field("_lineOffsetY", &ShaderScalpelOperation::_lineOffsetY);
}

// Each Describe above covers just its own class, so the Base links must match the C++ inheritance:
// ScalpelOperation, for example, finds "_startPoint" two links up, in SwipeOperation. A new stroke
// type needs both a Describe and an entry here.
void RegisterStrokeTypes(Engine::TypeRegistry& registry) {
  registry.Register<SwipeOperation>("SwipeOperation").Base<Operation>();
  registry.Register<IncisionBeads>("IncisionBeads").Base<Engine::Renderer>();
  registry.Register<HintedSwipeOperation>("HintedSwipeOperation").Base<SwipeOperation>();
  registry.Register<ScalpelOperation>("ScalpelOperation").Base<HintedSwipeOperation>();
  registry.Register<ShaderScalpelOperation>("ShaderScalpelOperation").Base<SwipeOperation>();
}
