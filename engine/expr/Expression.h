#pragma once
// Arithmetic expressions of numbers: the evaluator behind parameter formulas ("5+3*10").
//
// Accepted: decimal numbers written with digits and an optional decimal point ("12", "2.5",
// ".5", "5."), the binary operators + - * / with the usual precedence (* and / before + and -,
// left to right within a level), unary minus (also repeated: "--2" is 2), parentheses, and blanks
// (space, tab, line breaks) between tokens. Everything else is rejected with a reason: letters,
// leftover "{0}" placeholders, commas, exponents ("1e5"), unary plus, empty input, unbalanced
// parentheses. A division by zero and a result that overflows to infinity are rejected too, since
// no caller can use an infinite parameter value.
//
// Nesting (parentheses and unary minus together) is bounded by MAX_DEPTH so that hostile input
// cannot exhaust the stack. Nothing throws; the functions are pure and usable from any thread.
// Numbers are read in the "C" number format whatever the process locale is.

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Expr {

inline constexpr int MAX_DEPTH = 200;
inline constexpr std::size_t MAX_LENGTH = std::size_t{64} * 1024;

struct EvaluateResult {
  double Value = 0;
  // Empty on success; otherwise why the expression was rejected, with the character position.
  std::string Error;

  [[nodiscard]] bool Ok() const { return Error.empty(); }
  explicit operator bool() const { return Ok(); }
};

[[nodiscard]] EvaluateResult Evaluate(std::string_view expression);
// The value, or nullopt when Evaluate rejects the expression.
[[nodiscard]] std::optional<double> TryEvaluate(std::string_view expression);

// A result written as text: whole numbers without a decimal part ("5", "-12"), other values in
// the shortest form that reads back to the same double ("3.5", "0.1"). Negative zero is "0".
[[nodiscard]] std::string FormatNumber(double value);

}  // namespace Engine::Expr
