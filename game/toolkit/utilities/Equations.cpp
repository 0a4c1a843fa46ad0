/*
 * Evaluates arithmetic text through the engine's expression evaluator and checks equations whose
 * left side holds numbered placeholders. TryDoEquation runs DoEquation and reads its error string
 * as the success flag. The equation check instead splits its input into tokens, joins the left
 * side again as an fmt pattern, fills it in and compares the result as text.
 */
#include "game/toolkit/utilities/Equations.h"

#include "engine/core/Log.h"
#include "engine/expr/Expression.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <regex>

namespace DarirUreDuvideder::Utilities::Equations {

namespace {

std::string CommasToPoints(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

}  // namespace

std::string DoEquation(std::string_view equation, float& result) {
  const Engine::Expr::EvaluateResult evaluated = Engine::Expr::Evaluate(CommasToPoints(equation));
  if (!evaluated.Ok()) return evaluated.Error;
  // The value comes back through a float; one beyond the float range cannot.
  if (!(std::fabs(evaluated.Value) <= static_cast<double>(FLT_MAX)))
    return fmt::format("{} does not fit a float", Engine::Expr::FormatNumber(evaluated.Value));
  // The negated test above also catches NaN, which fails every ordered comparison, so the cast
  // sees only values a float can hold.
  result = static_cast<float>(evaluated.Value);
  return {};
}

bool TryDoEquation(std::string_view equation, float& result) {
  return DoEquation(equation, result).empty();
}

std::vector<std::string> ParseEquation(std::string_view equation) {
  static const std::regex TOKEN(R"(([*+/\-)(=])|([0-9]+)|(\{[0-9]+\}))");
  // Kept in a named local because the regex iterators point into this string and need it alive for
  // the whole loop.
  const std::string text = CommasToPoints(equation);
  std::vector<std::string> tokens;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), TOKEN); it != std::sregex_iterator(); ++it)
    tokens.push_back(it->str());
  return tokens;
}

bool IsSuccessEquation(std::string_view equation, const std::vector<std::string>& prms) {
  std::vector<std::string> tokens = ParseEquation(equation);
  if (tokens.size() < 2) {
    Engine::Log::Error("Utilities::IsSuccessEquation: \"{}\" has no expected result", equation);
    return false;
  }
  const std::string expected = tokens.back();
  // Drops the expected value and the token before it: "{0}+2=5" leaves "{0}+2", which becomes
  // "3+2" for the argument "3".
  tokens.resize(tokens.size() - 2);
  std::string pattern;
  for (const std::string& token : tokens) pattern += token;

  fmt::dynamic_format_arg_store<fmt::format_context> arguments;
  // Passed as text, so an argument such as "1.5" keeps the decimal point that the tokenizer would
  // drop.
  for (const std::string& prm : prms) arguments.push_back(prm);
  std::string expression;
  try {
    expression = fmt::vformat(pattern, arguments);
  } catch (const fmt::format_error& e) {
    Engine::Log::Error("Utilities::IsSuccessEquation: \"{}\" with {} argument(s): {}", equation, prms.size(), e.what());
    return false;
  }
  const Engine::Expr::EvaluateResult evaluated = Engine::Expr::Evaluate(expression);
  return evaluated.Ok() && Engine::Expr::FormatNumber(evaluated.Value) == expected;
}

}  // namespace DarirUreDuvideder::Utilities::Equations
