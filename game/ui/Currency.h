#pragma once
// The player's balances: a class-level service over the CurrencyData entries of the save record
// of the runtime the caller hands in (a component hands its own, GetRuntime()). Every change is
// written to the save file at once and then announced through that runtime's onValueChange;
// onNotEnoughCurrency tells the views that a purchase failed for lack of money (it changes
// nothing). Both events belong to a runtime and start with no handler.
//
// Changes are worked out in 64 bits and saturate at the ends of the 32-bit range the record
// stores, so a large reward never wraps a balance round to a negative one. There is no other
// bound: a balance may go below 0 (callers check the balance before they spend).

#include "engine/core/RuntimeEvent.h"
#include "game/save/CurrencyType.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<CurrencyType> {
  static constexpr std::pair<std::string_view, CurrencyType> Values[] = {{"Coins", CurrencyType::Coins}};
};
}  // namespace Engine

class CurrencyData;

namespace Engine {
class Runtime;
}

namespace CurrencyEvents {
struct ValueChange;
struct NotEnoughCurrency;
}  // namespace CurrencyEvents

class Currency {
 public:
  Currency() = delete;

  // Raised after a balance has changed and been saved.
  static inline const Engine::RuntimeEvent<CurrencyEvents::ValueChange, CurrencyType> onValueChange;
  // Raised by NotEnoughCurrency.
  static inline const Engine::RuntimeEvent<CurrencyEvents::NotEnoughCurrency, CurrencyType> onNotEnoughCurrency;

  // The record's entry of that currency, created with 0 (and saved) when missing.
  static CurrencyData& GetCurrency(Engine::Runtime& runtime, CurrencyType type);
  [[nodiscard]] static int GetValue(Engine::Runtime& runtime, CurrencyType type);
  static void SetValue(Engine::Runtime& runtime, CurrencyType type, int count);
  static void IncreaseValue(Engine::Runtime& runtime, CurrencyType type, int count);
  static void DecreaseValue(Engine::Runtime& runtime, CurrencyType type, int count);
  static void NotEnoughCurrency(Engine::Runtime& runtime, CurrencyType type);

  // `value` clamped to the range of the stored balance.
  [[nodiscard]] static int Saturate(std::int64_t value);

 private:
  static void Store(Engine::Runtime& runtime, CurrencyType type, std::int64_t value);
};
