#pragma once
// The catheter instrument: marks a spawned instrument as the one the catheter operation slides
// along its vessel.

#include "game/operations/Instrument.h"

class Catheter : public Instrument {
 public:
  static void Describe(Engine::TypeBuilder<Catheter>&) {}
};
