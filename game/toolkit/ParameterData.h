#pragma once
// A numeric parameter (a price, a speed, a reward) with a value per upgrade level: either the
// authored list `_values` (index = level) or the formula `_valueFormula` of the base value {0}
// and the level {1} (and, where the caller has one, a third argument {2}: a level's reward reads
// the stars there), always clamped to [`_minValue`, `_maxValue`].
//
// The base value goes into the formula written with a decimal point (never an exponent), and
// commas in the filled-in formula are read as decimal points too, so a formula written for a
// decimal-comma locale evaluates the same.
//
// Clamping follows the engine's usual rule: below the minimum gives the minimum, otherwise above
// the maximum gives the maximum; with the defaults (0 and 0) every value is 0. A formula that
// cannot be formatted or evaluated, and list mode with an empty list, are authoring faults: the
// error is logged (naming the asset) and the base value is used instead.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace DarirUreDuvideder::Utilities {

class ParameterData : public Engine::Asset {
 public:
  [[nodiscard]] float MinValue() const { return _minValue; }
  [[nodiscard]] float MaxValue() const { return _maxValue; }
  [[nodiscard]] bool UseFormula() const { return _useFormula; }

  // The formula's or the list's value at `level`, clamped to [MinValue, MaxValue]; `argument`
  // is the formula's {2} (the list ignores it).
  [[nodiscard]] float GetValue(int level, float argument = 0) const;
  // The list entry at `level` clamped to the list (below 0 the first, past the end the last).
  [[nodiscard]] float GetListValue(int level) const;
  // The formula with {0} = the base value and {1} = `level`, evaluated; the base value when the
  // formula fails.
  [[nodiscard]] float GetFormulaValue(int level, float argument = 0) const;
  // Never in formula mode; in list mode from the last entry on.
  [[nodiscard]] bool IsMaxLevel(int level) const;

  static void Describe(Engine::TypeBuilder<ParameterData>& t);

  // For data made in code (tests, tools); authored data comes from the asset file.
  void SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
  }
  void SetFormula(float baseValue, std::string valueFormula) {
    _useFormula = true;
    _baseValue = baseValue;
    _valueFormula = std::move(valueFormula);
  }
  void SetValues(float baseValue, std::vector<float> values) {
    _useFormula = false;
    _baseValue = baseValue;
    _values = std::move(values);
  }

 private:
  [[nodiscard]] std::string DisplayName() const;

  float _minValue = 0;
  float _maxValue = 0;
  bool _useFormula = true;
  float _baseValue = 0;
  std::string _valueFormula = "{0}+{1}*10";
  std::vector<float> _values;
};

}  // namespace DarirUreDuvideder::Utilities
