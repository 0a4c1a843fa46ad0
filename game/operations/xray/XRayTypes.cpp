// Authored fields of the x-ray operation, its tablet and its spots.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/operations/xray/XRayFilm.h"
#include "game/operations/xray/XRayOperation.h"
#include "game/operations/xray/XRaySpot.h"
#include "game/operations/xray/XRayTablet.h"

// Init overwrites this field, so the authored duration counts only for a spot on which Init is not
// called.
void XRaySpot::Describe(Engine::TypeBuilder<XRaySpot>& t) {
  t.Field("_completeDuration", &XRaySpot::_completeDuration);
}

void XRayFilm::Describe(Engine::TypeBuilder<XRayFilm>& t) {
  t.Field("_sprite", &XRayFilm::_sprite);
}

// Being a static member, this can name private fields. _spot is left out because each ScanFor call
// sets it anew.
void XRayTablet::Describe(Engine::TypeBuilder<XRayTablet>& t) {
  t.Field("_size", &XRayTablet::_size)
      .Field("_layerMask", &XRayTablet::_layerMask)
      .Field("_screenSize", &XRayTablet::_screenSize)
      .Field("_progressObject", &XRayTablet::_progressObject)
      .Field("_progressImage", &XRayTablet::_progressImage)
      .Field("_checkMark", &XRayTablet::_checkMark)
      .Field("_readSound", &XRayTablet::_readSound);
}

// Lists only what is set by hand: the time per spot, the tutorial window and, through IdleHint,
// the hint's own fields. Lists such as _targets and _films are not authored.
void XRayOperation::Describe(Engine::TypeBuilder<XRayOperation>& t) {
  t.Field("_timeToCompleteTarget", &XRayOperation::_timeToCompleteTarget)
      .Field("_tutorialWindow", &XRayOperation::_tutorialWindow);
  // The windows manager arrives as the argument of Construct rather than as a field.
  t.Inject(&XRayOperation::Construct);
  IdleHint::Describe(t, &XRayOperation::_hint, true);
}

void RegisterXRayTypes(Engine::TypeRegistry& registry) {
  registry.Register<XRaySpot>("XRaySpot");
  // Base names the parent type; XRaySpot, which derives straight from Engine::Component, names
  // none.
  registry.Register<XRayFilm>("XRayFilm").Base<Engine::Renderer>();
  registry.Register<XRayTablet>("XRayTablet").Base<Instrument>();
  registry.Register<XRayOperation>("XRayOperation").Base<Operation>();
}
