/*
 * Changes a balance in one path: the set, increase and decrease calls all end in Store, which
 * clamps, writes, saves and then announces. A handler that reads the balance therefore sees the
 * new value.
 */
#include "game/ui/Currency.h"

#include "game/save/GameSaver.h"

#include <algorithm>
#include <limits>

CurrencyData& Currency::GetCurrency(CurrencyType type) {
  return GameSaver::GetCurrencyData(type);
}

int Currency::GetValue(CurrencyType type) {
  return GetCurrency(type).Value;
}

void Currency::SetValue(CurrencyType type, int count) {
  Store(type, count);
}

void Currency::IncreaseValue(CurrencyType type, int count) {
  // The balance is widened before the addition: 2147483647 + 1 would overflow an int, but here
  // gives 2147483648, which Saturate brings back to 2147483647.
  Store(type, static_cast<std::int64_t>(GetValue(type)) + count);
}

void Currency::DecreaseValue(CurrencyType type, int count) {
  Store(type, static_cast<std::int64_t>(GetValue(type)) - count);
}

void Currency::NotEnoughCurrency(CurrencyType type) {
  onNotEnoughCurrency.Raise(type);
}

int Currency::Saturate(std::int64_t value) {
  constexpr std::int64_t LOW = std::numeric_limits<int>::min();
  constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, LOW, HIGH));
}

void Currency::Store(CurrencyType type, std::int64_t value) {
  GetCurrency(type).Value = Saturate(value);
  GameSaver::SaveChanged();
  onValueChange.Raise(type);
}
