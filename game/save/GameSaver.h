#pragma once
// The game's save store: the generic store bound to SaveGame, with the lookups that create
// missing entries and the record of a completed level. It keeps the record; reporting the level
// (analytics, publisher) is the flow's business. One per runtime: a component takes the store of
// its own runtime (GameSaver::Of(GetRuntime())) or has the container inject it.

#include "game/save/GameSaverGeneric.h"
#include "game/save/SaveGame.h"

#include <string>

class GameSaver : public Brivan::GameSaver::GameSaverGeneric<SaveGame, BaseProfile> {
 public:
  using GameSaverGeneric::GameSaverGeneric;

  // The store of that runtime (made on first use).
  static GameSaver& Of(Engine::Runtime& runtime);

  // The first balance of that currency, created (value 0) and written when absent. The caller
  // may change the returned entry and then calls SaveChanged.
  CurrencyData& GetCurrencyData(CurrencyType type);
  // The first entry with exactly this id (case-sensitive), created and written when absent.
  SellableData& GetSellableData(const std::string& id);
  // The first entry with exactly this id, or null; never creates one (nor writes).
  [[nodiscard]] const SellableData* FindSellableData(const std::string& id);
  // Advances the level index past the level being played and saves; returns the completed level's
  // one-based number (the old index + 1). The index stops at LevelProgress::MAX_LEVEL_INDEX rather
  // than wrapping to a negative level, so past it the same number is returned again.
  int CompleteLevel();
  // The same for a level of a campaign of `patientCount` patients: also keeps `stars` as the best
  // of the patient at place `patient` of the list (when better than before), and starts the next
  // round when the level was the list's last patient. One write for all of it. A patient outside
  // the list keeps no stars; a count below 1 starts no round.
  int CompleteLevel(int patient, int stars, int patientCount);
  // The best stars of the first `patientCount` patients added up, each counted 0 to 3.
  [[nodiscard]] int TotalStars(int patientCount);
  // First-time tutorials: whether `name` was finished, and marking it finished or to be shown
  // again (each writes the save when it changes something).
  [[nodiscard]] bool IsTutorialDone(const std::string& name);
  void MarkTutorialDone(const std::string& name);
  void ForgetTutorial(const std::string& name);
};
