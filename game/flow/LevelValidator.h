#pragma once
// Content rules every level template must keep, so that a level can always be played through:
//   "merge chain"        every operation's chain has at least two items and ends in an instrument
//                        with an instrument template;
//   "unique instrument"  no two operations of a level need the same instrument (each gets its own
//                        target button);
//   "placement"          every operation has an OperationPlacement (where its button floats);
//   "inventory room"     the level's first-tier items, placed as the inventory places them into
//                        `slotCount` slots and merged pair by pair, yield each stage's instruments
//                        without running out of room, a stage's instruments leaving their slots
//                        when its operations complete (as the inventory frees them);
//   "x-ray spacing"      every x-ray spot has a collider, and none lies wholly under another spot
//                        of its operation (the tablet reads the first spot its sweep hits, so a
//                        covered spot could never be read);
//   "pictures"           every x-ray operation has a film of bones (an XRayFilm not under a spot)
//                        and every cut drawn as the incision strip has its IncisionBeads;
//   "level list"         the campaign names at least one template, and every entry is one;
//   "neighbours"         no two levels next to each other in play (the last one and the first
//                        included, as the list starts over) have the same sequence of operation
//                        kinds, stage by stage;
//   "bosses"             the campaign's pace is counted in operations (stage by stage): a boss
//                        has BOSS_OPERATIONS or more, and every BOSS_EVERY-th level of play
//                        (10, 20, ...) is a boss while no other level is;
//   "quiet after hard"   a hard level (HARD_OPERATIONS or more, bosses included) is followed by a
//                        quiet one (QUIET_OPERATIONS or fewer), the first level after the last too;
//   "new kinds"          a level brings at most one kind the player has not met yet, and only a
//                        quiet level brings one, so its first-time tutorial is the only new thing
//                        in a short patient (a stapler may still close the cut of a known
//                        scalpel); every kind comes back later in a level beside another kind.
// Each problem names the template file, the object and the rule.

#include "game/flow/Levels.h"

namespace Engine {
class AssetCache;
}

#include <cstddef>
#include <string>
#include <vector>

struct LevelProblem {
  std::string File;
  std::string Object;
  std::string Rule;
  std::string Detail;
  [[nodiscard]] std::string ToString() const;
};

class LevelValidator {
 public:
  // The inventory's slot count in the game scene.
  static constexpr int DEFAULT_SLOTS = 6;
  // The campaign's pace, in operations per level.
  static constexpr std::size_t BOSS_OPERATIONS = OperationsManager::BOSS_OPERATIONS;  // the level's own measure
  static constexpr std::size_t HARD_OPERATIONS = 4;
  static constexpr std::size_t QUIET_OPERATIONS = 2;
  static constexpr std::size_t BOSS_EVERY = 10;

  [[nodiscard]] static std::vector<LevelProblem> Validate(const OperationsManager& level, const std::string& file,
                                                          int slotCount = DEFAULT_SLOTS);
  // The kinds of the level's operations in play order (stage by stage), by registered type name.
  [[nodiscard]] static std::vector<std::string> KindSequence(const OperationsManager& level);
  // Whether the level is a boss patient (BOSS_OPERATIONS or more operations).
  [[nodiscard]] static bool IsBoss(const OperationsManager& level);
  // Every template of the list, in play order, and the order rules above; an empty list is a
  // problem of its own. `cache` is the one the list was loaded through: it names each file.
  [[nodiscard]] static std::vector<LevelProblem> Validate(const Levels& levels, const Engine::AssetCache& cache,
                                                          const std::string& file, int slotCount = DEFAULT_SLOTS);
};
