/*
 * Evaluates an arithmetic expression by recursive descent, computing the value while it parses.
 * Control goes from ParseSum through ParseProduct and ParseUnary to ParsePrimary, which calls
 * ParseSum again for a parenthesis; each level consumes its own operators, and that gives the
 * precedence. The levels share the position, the depth and the first error. After a failure their
 * return values mean nothing, and Run drops them once it sees the error.
 */
#include "engine/expr/Expression.h"

#include <fmt/format.h>

#include <cmath>
#include <locale>
#include <sstream>

namespace Engine::Expr {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : _text(text) {}

  EvaluateResult Run() {
    EvaluateResult result;
    if (_text.size() > MAX_LENGTH) {
      result.Error = fmt::format("expression longer than {} characters", MAX_LENGTH);
      return result;
    }
    SkipBlanks();
    if (AtEnd()) {
      result.Error = "empty expression";
      return result;
    }
    double value = ParseSum();
    if (_error.empty()) {
      SkipBlanks();
      // ParseSum stops at the first character it cannot use, so "2)" and "2 3" both end up here.
      if (!AtEnd()) Fail(_text[_pos] == ')' ? "unbalanced ')'" : "unexpected character");
    }
    // An infinity or NaN that reaches the result from an overflowing step is caught here.
    if (_error.empty() && !std::isfinite(value)) Fail("result is not a finite number");
    if (!_error.empty()) {
      result.Error = std::move(_error);
      return result;
    }
    result.Value = value == 0 ? 0.0 : value;  // no negative zero
    return result;
  }

 private:
  [[nodiscard]] bool AtEnd() const { return _pos >= _text.size(); }

  void SkipBlanks() {
    while (!AtEnd() && (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
      ++_pos;
  }

  // Only the first failure is kept: it names the position where parsing stopped.
  double Fail(std::string_view what) {
    if (_error.empty()) {
      if (AtEnd())
        _error = fmt::format("{} at the end of the expression", what);
      else
        _error = fmt::format("{} '{}' at position {}", what, _text[_pos], _pos);
    }
    return 0;
  }

  double ParseSum() {
    double left = ParseProduct();
    while (_error.empty()) {
      SkipBlanks();
      if (AtEnd() || (_text[_pos] != '+' && _text[_pos] != '-')) break;
      char op = _text[_pos++];
      double right = ParseProduct();
      // Folding into left at once groups from the left: "10-4-3" gives 6, then 3.
      left = op == '+' ? left + right : left - right;
    }
    return left;
  }

  double ParseProduct() {
    double left = ParseUnary();
    while (_error.empty()) {
      SkipBlanks();
      if (AtEnd() || (_text[_pos] != '*' && _text[_pos] != '/')) break;
      char op = _text[_pos++];
      std::size_t rightStart = _pos;
      double right = ParseUnary();
      if (!_error.empty()) break;
      if (op == '/' && right == 0) {
        // Moves back to the divisor so that the message points at it: "6/ 0" reports the '0' at
        // position 3. A divisor of "-0" is caught as well, since it compares equal to 0.
        _pos = rightStart;
        SkipBlanks();
        return Fail("division by zero");
      }
      left = op == '*' ? left * right : left / right;
    }
    return left;
  }

  double ParseUnary() {
    SkipBlanks();
    if (!AtEnd() && _text[_pos] == '-') {
      // Each minus is one more recursive call, so it counts toward the limit like a parenthesis.
      // Failing paths leave _depth raised, which is harmless because parsing stops there.
      if (++_depth > MAX_DEPTH) return Fail("nesting deeper than the limit");
      ++_pos;
      double value = -ParseUnary();
      --_depth;
      return value;
    }
    return ParsePrimary();
  }

  double ParsePrimary() {
    SkipBlanks();
    if (AtEnd()) return Fail("missing number");
    char c = _text[_pos];
    if (c == '(') {
      if (++_depth > MAX_DEPTH) return Fail("nesting deeper than the limit");
      ++_pos;
      double value = ParseSum();
      if (!_error.empty()) return 0;
      SkipBlanks();
      if (AtEnd() || _text[_pos] != ')') return Fail("missing ')'");
      ++_pos;
      --_depth;
      return value;
    }
    if ((c >= '0' && c <= '9') || c == '.') return ParseNumber();
    return Fail(c == ')' ? "missing number before ')'" : "unexpected character");
  }

  double ParseNumber() {
    std::size_t start = _pos;
    std::size_t digits = 0;
    while (!AtEnd() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos, ++digits;
    if (!AtEnd() && _text[_pos] == '.') {
      ++_pos;
      while (!AtEnd() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos, ++digits;
    }
    if (digits == 0) {
      // Back to the point itself, so that the message names it and not what follows.
      _pos = start;
      return Fail("a decimal point without digits");
    }
    // An exponent or a second point right after a number is a malformed number, not two tokens.
    if (!AtEnd() && (_text[_pos] == '.' || _text[_pos] == 'e' || _text[_pos] == 'E')) return Fail("malformed number");
    std::istringstream in{std::string(_text.substr(start, _pos - start))};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail()) {
      // A lone "5." is fine on its own but some stream implementations refuse it; read the digits.
      std::string_view whole = _text.substr(start, _pos - start);
      if (!whole.empty() && whole.back() == '.') {
        std::istringstream again{std::string(whole.substr(0, whole.size() - 1))};
        again.imbue(std::locale::classic());
        again >> value;
        if (!again.fail()) return value;
      }
      // Digits beyond the range of a double, such as 400 nines, also make the stream fail and end
      // here.
      _pos = start;
      return Fail("malformed number");
    }
    return value;
  }

  // A view of the caller's text, which stays valid because Evaluate creates and runs the parser
  // within one call.
  std::string_view _text;
  std::size_t _pos = 0;
  int _depth = 0;
  std::string _error;
};

}  // namespace

EvaluateResult Evaluate(std::string_view expression) {
  return Parser(expression).Run();
}

std::optional<double> TryEvaluate(std::string_view expression) {
  EvaluateResult result = Evaluate(expression);
  if (!result.Ok()) return std::nullopt;
  return result.Value;
}

std::string FormatNumber(double value) {
  if (value == 0) return "0";
  // Whole doubles below 1e15 are exact, so they print in full without an exponent. Larger values,
  // fractions, infinities and NaN take the default format.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return fmt::format("{:.0f}", value);
  return fmt::format("{}", value);
}

}  // namespace Engine::Expr
