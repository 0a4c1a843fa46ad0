// Authored fields of the catheter and thread operations.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/catheter/Catheter.h"
#include "game/operations/catheter/CatheterOperation.h"
#include "game/operations/catheter/ThreadsOperation.h"

void CatheterOperation::Describe(Engine::TypeBuilder<CatheterOperation>& t) {
  t.Field("_line", &CatheterOperation::_line)
      .Field("_lineSpeed", &CatheterOperation::_lineSpeed)
      .Field("_lineOffsetY", &CatheterOperation::_lineOffsetY);
}

// An authored _stitchCount below 1 is accepted, but StitchCount() raises it to 1, which keeps the
// divisions by it valid.
void ThreadsOperation::Describe(Engine::TypeBuilder<ThreadsOperation>& t) {
  t.Field("_trail", &ThreadsOperation::_trail)
      .Field("_thread", &ThreadsOperation::_thread)
      .Field("_stitchCount", &ThreadsOperation::_stitchCount);
}

// Each type names its direct base class. Instrument and HintedSwipeOperation are only referred to
// here; this function does not register them.
void RegisterCatheterTypes(Engine::TypeRegistry& registry) {
  registry.Register<Catheter>("Catheter").Base<Instrument>();
  registry.Register<CatheterOperation>("CatheterOperation").Base<HintedSwipeOperation>();
  registry.Register<ThreadsOperation>("ThreadsOperation").Base<HintedSwipeOperation>();
}
