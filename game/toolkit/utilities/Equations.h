#pragma once
// The arithmetic of parameter formulas (ParameterData): evaluating an expression, splitting an
// equation into tokens and checking "expression = expected" with placeholders filled in.

#include <string>
#include <string_view>
#include <vector>

namespace DarirUreDuvideder::Utilities::Equations {

// Evaluates an arithmetic expression (see engine/expr/Expression.h); commas are read as decimal
// points first, so "2,5+1" is 3.5. False, with `result` untouched, when the expression is
// rejected or its value does not fit a float.
bool TryDoEquation(std::string_view equation, float& result);
// As TryDoEquation, but the evaluator's reason on failure (empty on success) instead of a flag.
std::string DoEquation(std::string_view equation, float& result);
// Splits an equation into tokens: one of * + / - ) ( =, a run of digits, or a placeholder such
// as "{0}". Commas become points first; everything else (blanks, letters, decimal points) is
// dropped, so "1.5" gives the two tokens "1" and "5".
[[nodiscard]] std::vector<std::string> ParseEquation(std::string_view equation);
// Whether "expression = expected" holds with prms as the placeholders {0}, {1}, …: the
// expression's value, written as Engine::Expr::FormatNumber writes it, must equal the expected
// token exactly. False (logged) for an equation of fewer than two tokens or a placeholder with
// no argument; false when the evaluator rejects the expression.
[[nodiscard]] bool IsSuccessEquation(std::string_view equation, const std::vector<std::string>& prms);

}  // namespace DarirUreDuvideder::Utilities::Equations
