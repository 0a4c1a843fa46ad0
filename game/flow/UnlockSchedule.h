#pragma once
// Rules for what the campaign unlocks, checked against the level list it belongs to:
//   "unlock gap"         no stretch of more than MAX_QUIET_PATIENTS patients, from the first to
//                        the last, unlocks nothing;
//   "instrument unlock"  an instrument the campaign's first patient does not already use is
//                        unlocked by the patient just before the first one that needs it, and an
//                        instrument's unlock names only instruments that patient brings in first;
//   "unlock entry"       every unlock has a name and a picture and a patient of its own (an
//                        instrument's in the list; a cosmetic may lie past it, for a later
//                        round); an instrument's says what it does, a cosmetic's names its shop
//                        item.
// The cosmetics of the shop's catalog count where the sequence announces them (see
// UnlockSequence.h): a stretch without news is mended by an UnlockLevel in the catalog.
// Each problem names the sequence file, the unlock (or the patient) and the rule; the content
// tests run it on the campaign.

#include "game/flow/LevelValidator.h"
#include "game/flow/Levels.h"
#include "game/flow/UnlockSequence.h"

#include <string>
#include <vector>

class UnlockSchedule {
 public:
  static constexpr int MAX_QUIET_PATIENTS = 5;

  [[nodiscard]] static std::vector<LevelProblem> Check(const Levels& levels, const UnlockSequence& sequence,
                                                       const std::string& file);
};
