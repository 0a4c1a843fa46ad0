/*
 * Reads and changes the balances kept in the save record. Setting, increasing and decreasing all
 * end in Store, which clamps the value, saves it and then raises the change event.
 */
#include "game/ui/Currency.h"

#include "game/save/GameSaver.h"

#include <algorithm>
#include <limits>

CurrencyData& Currency::GetCurrency(Engine::Runtime& runtime, CurrencyType type) {
  return GameSaver::Of(runtime).GetCurrencyData(type);
}

int Currency::GetValue(Engine::Runtime& runtime, CurrencyType type) {
  return GetCurrency(runtime, type).Value;
}

void Currency::SetValue(Engine::Runtime& runtime, CurrencyType type, int count) {
  Store(runtime, type, count);
}

void Currency::IncreaseValue(Engine::Runtime& runtime, CurrencyType type, int count) {
  // Widened before adding: 2147483647 plus 10 is 2147483657 here, and Store brings it back to
  // 2147483647.
  Store(runtime, type, static_cast<std::int64_t>(GetValue(runtime, type)) + count);
}

void Currency::DecreaseValue(Engine::Runtime& runtime, CurrencyType type, int count) {
  Store(runtime, type, static_cast<std::int64_t>(GetValue(runtime, type)) - count);
}

void Currency::NotEnoughCurrency(Engine::Runtime& runtime, CurrencyType type) {
  onNotEnoughCurrency.Of(runtime).Raise(type);
}

int Currency::Saturate(std::int64_t value) {
  constexpr std::int64_t LOW = std::numeric_limits<int>::min();
  constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, LOW, HIGH));
}

void Currency::Store(Engine::Runtime& runtime, CurrencyType type, std::int64_t value) {
  GetCurrency(runtime, type).Value = Saturate(value);
  GameSaver::Of(runtime).SaveChanged();
  // Raised last, so a handler that calls GetValue reads the new balance. It is raised even when
  // the value is the same as before.
  onValueChange.Of(runtime).Raise(type);
}
