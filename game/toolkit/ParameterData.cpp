/*
 * Turns an upgrade level into a number, taken from an authored list or from a text formula that is
 * filled in and evaluated. GetValue picks the source and clamps the result, while the two source
 * methods log a fault and fall back to the base value themselves.
 */
#include "game/toolkit/ParameterData.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/toolkit/Utilities.h"

#include <fmt/format.h>

#include <cstddef>

namespace DarirUreDuvideder::Utilities {

namespace {

// Below the minimum gives the minimum, else above the maximum gives the maximum; unlike
// std::clamp this is defined (the minimum wins) when the bounds are crossed.
float ClampValue(float value, float min, float max) {
  // The first matching test decides: with crossed bounds 5 and 3, a value of 4 gives 5, but 6
  // passes the first test and gives 3.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// The base value as the formula's evaluator reads it: shortest form, never an exponent.
std::string WriteDecimal(float value) {
  std::string text = fmt::format("{}", value);
  if (text.find_first_of("eE") == std::string::npos) return text;
  // 1e20 first prints as "1e+20" and becomes "100000002004087734272" here. The fixed form always
  // has a point, so trimming zeros stops there and never eats whole digits.
  text = fmt::format("{:.45f}", value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

float ParameterData::GetValue(int level, float argument) const {
  const float value = _useFormula ? GetFormulaValue(level, argument) : GetListValue(level);
  // The fallback base value is clamped too: a base of 50 with a maximum of 10 returns 10.
  return ClampValue(value, _minValue, _maxValue);
}

float ParameterData::GetListValue(int level) const {
  if (_values.empty()) {
    Engine::Log::Error("ParameterData '{}': the list of values is empty; the base value {} is used", DisplayName(),
                       _baseValue);
    return _baseValue;
  }
  const int last = static_cast<int>(_values.size()) - 1;
  // With three entries, level -1 reads index 0 and level 7 reads index 2.
  const int index = level < 0 ? 0 : (level > last ? last : level);
  return _values[static_cast<std::size_t>(index)];
}

float ParameterData::GetFormulaValue(int level, float argument) const {
  std::string equation;
  try {
    // The authored text is only known at run time, so a bad placeholder throws here instead of
    // failing to compile. With base 5 and level 3, "{0}+{1}*10" becomes "5+3*10".
    equation = fmt::format(fmt::runtime(_valueFormula), WriteDecimal(_baseValue), level, WriteDecimal(argument));
  } catch (const fmt::format_error& e) {
    Engine::Log::Error("ParameterData '{}': the formula \"{}\" cannot be filled in ({}); the base value {} is used",
                       DisplayName(), _valueFormula, e.what(), _baseValue);
    return _baseValue;
  }
  float result = 0;
  const std::string error = Utilities::DoEquation(equation, result);
  if (!error.empty()) {
    Engine::Log::Error(
        "ParameterData '{}': the formula \"{}\" gives \"{}\", which is not a number ({}); the base "
        "value {} is used",
        DisplayName(), _valueFormula, equation, error, _baseValue);
    return _baseValue;
  }
  return result;
}

bool ParameterData::IsMaxLevel(int level) const {
  if (_useFormula) return false;
  // The size is cast before subtracting, so an empty list gives -1 rather than wrapping, and level
  // 0 already counts as the maximum.
  return level >= static_cast<int>(_values.size()) - 1;
}

std::string ParameterData::DisplayName() const {
  return AssetPath().empty() ? AssetName() : AssetPath();
}

}  // namespace DarirUreDuvideder::Utilities
