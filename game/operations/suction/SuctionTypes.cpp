// Authored fields of the suction operation and its tube.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/operations/suction/HeightFade.h"
#include "game/operations/suction/SuctionOperation.h"
#include "game/operations/suction/SuctionTube.h"

// Each string is given apart from its member pointer, so renaming a member leaves the name the
// builder sees unchanged, while editing the string changes it.
void SuctionOperation::Describe(Engine::TypeBuilder<SuctionOperation>& t) {
  t.Field("_suctionDuration", &SuctionOperation::_suctionDuration)
      .Field("_targetsParent", &SuctionOperation::_targetsParent)
      .Field("_force", &SuctionOperation::_force)
      .Field("_field", &SuctionOperation::_field)
      .Field("_blood", &SuctionOperation::_blood)
      .Field("_mask", &SuctionOperation::_mask)
      .Field("_tween", &SuctionOperation::_tween);
  IdleHint::Describe(t, &SuctionOperation::_hint, false);
}

// _hissing, _nextHiss and _hits are left out because they are run-time state that the tube sets as
// it works. PullDuration() starts from the authored _duration, and SetParameters can replace it
// later.
void SuctionTube::Describe(Engine::TypeBuilder<SuctionTube>& t) {
  t.Field("_objectPoint", &SuctionTube::_objectPoint)
      .Field("_duration", &SuctionTube::_duration)
      .Field("_checkRadius", &SuctionTube::_checkRadius)
      .Field("_hissSound", &SuctionTube::_hissSound)
      .Field("_hissVolume", &SuctionTube::_hissVolume);
}

// The operation and the tube each name the base they extend; HeightFade is registered without one.
void RegisterSuctionTypes(Engine::TypeRegistry& registry) {
  registry.Register<SuctionOperation>("SuctionOperation").Base<Operation>();
  registry.Register<SuctionTube>("SuctionTube").Base<Instrument>();
  registry.Register<HeightFade>("HeightFade");
}
