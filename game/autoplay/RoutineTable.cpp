/*
 * Builds the fixed mapping from operation types to the routines that play them, and answers
 * lookups by exact type. The constructor makes each routine once and registers it under one or
 * more types. _routines owns the instances, while _entries holds plain pointers into them, so the
 * two have to live and die together.
 */
#include "game/autoplay/RoutineTable.h"

#include "game/autoplay/CircularRoutine.h"
#include "game/autoplay/GauzeRoutine.h"
#include "game/autoplay/HeartRoutine.h"
#include "game/autoplay/SawRoutine.h"
#include "game/autoplay/StapleRoutine.h"
#include "game/autoplay/SuctionRoutine.h"
#include "game/autoplay/SwipeRoutine.h"
#include "game/autoplay/TweezersRoutine.h"
#include "game/autoplay/XRayRoutine.h"

#include "game/operations/catheter/CatheterOperation.h"
#include "game/operations/catheter/ThreadsOperation.h"
#include "game/operations/circular/CircularMovementOperation.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/saw/SawOperation.h"
#include "game/operations/stroke/ScalpelOperation.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/operations/suction/SuctionOperation.h"
#include "game/operations/tap/IncisionStaplerOperation.h"
#include "game/operations/tap/TapOperation.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"
#include "game/operations/xray/XRayOperation.h"

namespace Autoplay {

RoutineTable::RoutineTable() {
  // The reference stays valid while further routines are made, because a growing vector moves the
  // unique_ptrs and not the objects they own.
  auto& swipe = Make<SwipeRoutine>();
  Add<SwipeOperation>(swipe);
  // Each type needs its own entry although Add only accepts types based on SwipeOperation: the
  // lookup compares exact types and does not try base classes.
  Add<ScalpelOperation>(swipe);
  Add<ShaderScalpelOperation>(swipe);
  Add<CatheterOperation>(swipe);
  Add<ThreadsOperation>(swipe);
  Add<SawOperation>(Make<SawRoutine>());
  auto& staple = Make<StapleRoutine>();
  Add<TapOperation>(staple);
  Add<SimpleTapOperation>(staple);
  Add<IncisionStaplerOperation>(staple);
  Add<SuctionOperation>(Make<SuctionRoutine>());
  Add<BlotWithGauzeOperation>(Make<GauzeRoutine>());
  Add<XRayOperation>(Make<XRayRoutine>());
  Add<HeartRhythmOperation>(Make<HeartRoutine>());
  Add<CircularMovementOperation>(Make<CircularRoutine>());
  Add<TweezersOperation>(Make<TweezersRoutine>());
  Add<TweezersStaplerOperation>(Make<TweezersStaplerRoutine>());
}

RoutineTable::~RoutineTable() = default;

IOperationRoutine* RoutineTable::For(const Operation& operation) const {
  return For(std::type_index(typeid(operation)));
}

IOperationRoutine* RoutineTable::For(std::type_index type) const {
  // The first match wins, so a second entry for the same type would have no effect.
  for (const Entry& entry : _entries)
    if (entry.Type == type) return entry.Routine;
  return nullptr;
}

void RoutineTable::Reset() {
  // Going through the owned routines instead of the entries resets a routine shared by several
  // types just once.
  for (const auto& routine : _routines) routine->Reset();
}

}  // namespace Autoplay
