// Authored fields of the gauze operation, and its kernels.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/compute/KernelSet.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"
#include "game/operations/gauze/GauzeKernels.h"
#include "game/operations/gauze/TexturePainter.h"

// Lists the fields a scene can set. _bufferSize is not among them, so it keeps its initial 1, the
// single element the counting needs.
void TexturePainter::Describe(Engine::TypeBuilder<TexturePainter>& t) {
  t.Field("_shader", &TexturePainter::_shader)
      .Field("_sourceMask", &TexturePainter::_sourceMask)
      .Field("_mesh", &TexturePainter::_mesh)
      .Field("_suctionSpeed", &TexturePainter::_suctionSpeed)
      .Field("_paintRadius", &TexturePainter::_paintRadius);
}

void BlotWithGauzeOperation::Describe(Engine::TypeBuilder<BlotWithGauzeOperation>& t) {
  t.Field("_painter", &BlotWithGauzeOperation::_painter)
      .Field("_layerMask", &BlotWithGauzeOperation::_layerMask)
      .Field("_completePercent", &BlotWithGauzeOperation::_completePercent)
      .Field("_tutorialWindow", &BlotWithGauzeOperation::_tutorialWindow);
  // Names a method rather than a field: Construct takes its arguments from injection, not from
  // authored values.
  t.Inject(&BlotWithGauzeOperation::Construct);
}

// Run this before loading a scene that uses these types. A repeated call adds no second kernel
// set, because RegisterGauzeKernels returns early when it finds the set.
void RegisterGauzeTypes(Engine::TypeRegistry& registry) {
  // The kernels first: the shader assets of the scenes resolve their set when they load.
  RegisterGauzeKernels(Engine::Compute::KernelRegistry::Global());
  registry.Register<TexturePainter>("TexturePainter");
  // Base names Operation as the parent type, which TexturePainter's registration has no need of.
  registry.Register<BlotWithGauzeOperation>("BlotWithGauzeOperation").Base<Operation>();
}
