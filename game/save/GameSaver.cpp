#include "game/save/GameSaver.h"

#include "engine/core/Runtime.h"
#include "engine/sdk/Publisher.h"
#include "game/flow/AnalyticsEventSender.h"

#include <algorithm>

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

void GameSaver::CompleteLevel() {
  // The index stops at the largest a record holds rather than wrapping to a negative level; the
  // number reported is that of the level played. The save is written before anything else
  // happens, so a run that ends right after the level keeps it.
  const int index = std::min(Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX);
  const int number = index + 1;
  Save().LevelProgress.LevelIndex = std::min(number, LevelProgress::MAX_LEVEL_INDEX);
  SaveChanged();
  AnalyticsEventSender::LevelCompleted(number);
  Engine::Runtime::Current().Service<Engine::Sdk::Publisher>().LevelCompleted(Engine::Sdk::LevelType::Regular, number,
                                                                              std::nullopt, "");
}
