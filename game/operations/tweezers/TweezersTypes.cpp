// Authored fields of the tweezers operations, and the stapler instrument they clamp with.
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/tap/Stapler.h"
#include "game/operations/tweezers/Tweezer.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"
#include "game/operations/tweezers/TweezersTable.h"

// Registers the tweezers types under the names given as strings, which stay the same if a class is
// renamed in code. The instruments and operations also name their base, Instrument or Operation;
// those bases are not registered here, nor is TweezersOperation's tray given one.
void RegisterTweezersTypes(Engine::TypeRegistry& registry) {
  registry.Register<Tweezer>("Tweezer").Base<Instrument>();
  registry.Register<Stapler>("Stapler").Base<Instrument>();
  registry.Register<TweezersTable>("TweezersTable");
  registry.Register<TweezersStats>("TweezersStats");
  registry.Register<TweezersOperation>("TweezersOperation").Base<Operation>();
  registry.Register<TweezersStaplerOperation>("TweezersStaplerOperation").Base<Operation>();
}
