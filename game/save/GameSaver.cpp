#include "game/save/GameSaver.h"

#include "engine/core/Runtime.h"

#include <algorithm>

GameSaver& GameSaver::Of(Engine::Runtime& runtime) {
  return runtime.Service<GameSaver>();
}

CurrencyData& GameSaver::GetCurrencyData(CurrencyType type) {
  auto& list = Save().CurrencyDatas;
  for (auto& c : list)
    if (c.Type == static_cast<int>(type)) return c;
  // Entries never move (see SaveGame.h), so the new one may be handed out across the write.
  CurrencyData& entry = list.emplace_back(type);
  SaveChanged();
  return entry;
}

SellableData& GameSaver::GetSellableData(const std::string& id) {
  auto& list = Save().SellableDatas;
  for (auto& s : list)
    if (s.Id == id) return s;
  SellableData& entry = list.emplace_back(id);
  SaveChanged();
  return entry;
}

int GameSaver::CompleteLevel() {
  // The index stops at the largest a record holds rather than wrapping to a negative level; the
  // number returned is that of the level played.
  const int number = std::min(Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX) + 1;
  Save().LevelProgress.LevelIndex = std::min(number, LevelProgress::MAX_LEVEL_INDEX);
  SaveChanged();
  return number;
}

bool GameSaver::IsTutorialDone(const std::string& name) {
  const auto& done = Save().TutorialsDone;
  return std::find(done.begin(), done.end(), name) != done.end();
}

void GameSaver::MarkTutorialDone(const std::string& name) {
  if (IsTutorialDone(name)) return;
  Save().TutorialsDone.push_back(name);
  SaveChanged();
}

void GameSaver::ForgetTutorial(const std::string& name) {
  auto& done = Save().TutorialsDone;
  const auto kept = std::remove(done.begin(), done.end(), name);
  if (kept == done.end()) return;
  done.erase(kept, done.end());
  SaveChanged();
}
