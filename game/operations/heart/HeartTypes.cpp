// Registration of the heart scan's types: the spots, the scanner, the monitor view, the
// defibrillator and the operation.
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/heart/Defibrillator.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/heart/HeartView.h"
#include "game/operations/heart/ScanTarget.h"
#include "game/operations/heart/Scanner.h"

void RegisterHeartTypes(Engine::TypeRegistry& registry) {
  registry.Register<ScanTarget>("ScanTarget");
  registry.Register<Scanner>("Scanner").Base<Instrument>();
  registry.Register<Defibrillator>("Defibrillator").Base<Instrument>();
  registry.Register<HeartView>("HeartView");
  registry.Register<HeartRhythmOperation>("HeartRhythmOperation").Base<Operation>();
}
