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
  // Advances the level index past the level being played and saves; returns the completed level's
  // one-based number (the old index + 1). The index stops at LevelProgress::MAX_LEVEL_INDEX rather
  // than wrapping to a negative level, so past it the same number is returned again.
  int CompleteLevel();
  // First-time tutorials: whether `name` was finished, and marking it finished or to be shown
  // again (each writes the save when it changes something).
  [[nodiscard]] bool IsTutorialDone(const std::string& name);
  void MarkTutorialDone(const std::string& name);
  void ForgetTutorial(const std::string& name);
};
