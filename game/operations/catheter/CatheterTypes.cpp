// Authored fields of the catheter and thread operations.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/catheter/Catheter.h"
#include "game/operations/catheter/CatheterOperation.h"
#include "game/operations/catheter/ThreadsOperation.h"

// Only settings are listed. Run state such as the tween, the task handles, _started and
// _lineTextureOffset is left out and begins from its in-class value.
void CatheterOperation::Describe(Engine::TypeBuilder<CatheterOperation>& t) {
  t.Field("_line", &CatheterOperation::_line)
      .Field("_lineSpeed", &CatheterOperation::_lineSpeed)
      .Field("_lineOffsetY", &CatheterOperation::_lineOffsetY)
      .Field("_hand", &CatheterOperation::_hand)
      .Field("_handSpeed", &CatheterOperation::_handSpeed)
      .Field("_inactivityDuration", &CatheterOperation::_inactivityDuration);
}

// The quoted key is separate from the member pointer beside it, so renaming a member in C++ does
// not rename its key.
void ThreadsOperation::Describe(Engine::TypeBuilder<ThreadsOperation>& t) {
  t.Field("_trail", &ThreadsOperation::_trail)
      .Field("_hand", &ThreadsOperation::_hand)
      .Field("_thread", &ThreadsOperation::_thread)
      .Field("_handSpeed", &ThreadsOperation::_handSpeed)
      .Field("_inactivityDuration", &ThreadsOperation::_inactivityDuration);
}

// Each Base call names the direct C++ parent, so the two must change together. Catheter is
// registered although its own Describe adds no fields.
void RegisterCatheterTypes(Engine::TypeRegistry& registry) {
  registry.Register<Catheter>("Catheter").Base<Instrument>();
  registry.Register<CatheterOperation>("CatheterOperation").Base<SwipeOperation>();
  registry.Register<ThreadsOperation>("ThreadsOperation").Base<SwipeOperation>();
}
