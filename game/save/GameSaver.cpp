#include "game/save/GameSaver.h"

#include "engine/core/Runtime.h"
#include "engine/sdk/Publisher.h"
#include "game/flow/AnalyticsEventSender.h"

CurrencyData& GameSaver::GetCurrencyData(CurrencyType type) {
  auto& list = Save().CurrencyDatas;
  for (auto& c : list)
    if (c.Type == static_cast<int>(type)) return c;
  list.emplace_back(type);
  // Index, not a reference: SaveChanged's handlers may read the list but never grow it.
  const std::size_t index = list.size() - 1;
  SaveChanged();
  return Save().CurrencyDatas[index];
}

SellableData& GameSaver::GetSellableData(const std::string& id) {
  auto& list = Save().SellableDatas;
  for (auto& s : list)
    if (s.Id == id) return s;
  list.emplace_back(id);
  const std::size_t index = list.size() - 1;
  SaveChanged();
  return Save().SellableDatas[index];
}

void GameSaver::CompleteLevel() {
  const int number = Save().LevelProgress.LevelIndex + 1;
  AnalyticsEventSender::LevelCompleted(number);
  Engine::Runtime::Current().Service<Engine::Sdk::Publisher>().LevelCompleted(Engine::Sdk::LevelType::Regular, number,
                                                                               std::nullopt, "");
  Save().LevelProgress.LevelIndex += 1;
  SaveChanged();
}
