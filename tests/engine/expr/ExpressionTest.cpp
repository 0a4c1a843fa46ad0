/*
 * These tests pin down a small arithmetic evaluator and its number formatter. Evaluate returns a
 * value or an error text, and TryEvaluate returns an optional that is empty on failure. Tables of
 * accepted and rejected texts fix the grammar, and further tests cover error positions, overflow,
 * nesting and length limits, and independence from the process locale.
 */
#include "engine/expr/Expression.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace Engine::Expr {
namespace {

TEST(Expression, DefaultParameterFormulaGivesTheWorkedValues) {
  EXPECT_DOUBLE_EQ(*TryEvaluate("5+0*10"), 5);
  EXPECT_DOUBLE_EQ(*TryEvaluate("5+3*10"), 35);
  EXPECT_DOUBLE_EQ(*TryEvaluate("5+12*10"), 125);
  EXPECT_DOUBLE_EQ(*TryEvaluate("2.5+1*10"), 12.5);
}

struct Accepted {
  const char* Text;
  double Value;
};

TEST(Expression, AcceptsArithmeticWithPrecedenceUnaryMinusAndParentheses) {
  const Accepted cases[] = {
      {"7", 7},         {"  42  ", 42},    {"2.5", 2.5},           {".5", 0.5},       {"5.", 5},
      {"1+2*3", 7},     {"(1+2)*3", 9},    {"10-4-3", 3},  // left to right
      {"100/10/5", 2},                                     // left to right
      {"8/4*2", 4},     {"7/2", 3.5},                      // quotients keep their fraction
      {"-3", -3},       {"--3", 3},        {"2*-3", -6},           {"-(2+3)*2", -10}, {"2 - -1", 3},
      {"((((1))))", 1}, {"\t1 +\n2\r", 3}, {"0.1+0.2", 0.1 + 0.2}, {"-0", 0},         {"1.25*4-(3/2)", 3.5},
  };
  for (const auto& c : cases) {
    EvaluateResult r = Evaluate(c.Text);
    ASSERT_TRUE(r.Ok()) << c.Text << ": " << r.Error;
    EXPECT_DOUBLE_EQ(r.Value, c.Value) << c.Text;
    // The comparison above treats 0 and -0 as equal, so the sign bit is checked separately. The
    // input "-0" is the case that would slip through.
    EXPECT_FALSE(std::signbit(r.Value) && r.Value == 0) << c.Text << " gave negative zero";
  }
}

TEST(Expression, RejectsWhatIsNotArithmetic) {
  const char* cases[] = {
      "",        "   ",  "(1+2",   "1+2)", ")",   "()",  "{0}+1", "5+{1}*10", "abc", "2x",
      "1,5",     "1e5",  "1.2.3",  ".",    "+5",  "1+",  "*2",    "1**2",     "1 2", "1/0",
      "1/(2-2)", "2/-0", "(1)(2)", "1=1",  "1;2", "5%2", "\x01",  "1+\xff",
  };
  for (const char* text : cases) {
    EvaluateResult r = Evaluate(text);
    EXPECT_FALSE(r.Ok()) << "'" << text << "' was accepted as " << r.Value;
    EXPECT_FALSE(TryEvaluate(text).has_value()) << text;
  }
}

TEST(Expression, ErrorNamesThePosition) {
  EvaluateResult r = Evaluate("1+2)");
  ASSERT_FALSE(r.Ok());
  // Positions count from zero: in "1+2)" the stray parenthesis is at index 3.
  EXPECT_NE(r.Error.find("position 3"), std::string::npos) << r.Error;
  EXPECT_NE(Evaluate("4/0").Error.find("division by zero"), std::string::npos);
}

TEST(Expression, OverflowToInfinityIsRejected) {
  std::string big = "1" + std::string(300, '0');
  // Each factor is 1e300, which a double can hold, but the product 1e600 is beyond its limit of
  // about 1.8e308.
  EXPECT_FALSE(Evaluate(big + "*" + big).Ok());
  EXPECT_TRUE(Evaluate(big).Ok());
}

TEST(Expression, DeepNestingIsBoundedInsteadOfOverflowingTheStack) {
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  EXPECT_TRUE(Evaluate(nested(MAX_DEPTH)).Ok());
  EXPECT_FALSE(Evaluate(nested(MAX_DEPTH + 1)).Ok());
  EXPECT_FALSE(Evaluate(nested(50000)).Ok());
  // Chained minus signs count as nesting too, so they need the same bound as parentheses.
  EXPECT_FALSE(Evaluate(std::string(50000, '-') + "1").Ok());
  // Length has its own limit, and blanks count towards it even though they add no nesting.
  EXPECT_FALSE(Evaluate(std::string(MAX_LENGTH + 1, ' ') + "1").Ok());
  // Depth is nesting, not length: a long flat sum is fine.
  std::string flat = "1";
  for (int i = 0; i < 5000; ++i) flat += "+1";
  EXPECT_DOUBLE_EQ(*TryEvaluate(flat), 5001);
}

TEST(Expression, ReadsPointDecimalsWhateverTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The returned pointer may be overwritten by the next setlocale call, so the name is copied
  // before the locale is changed.
  std::string saved = previous ? previous : "C";
  // Not every machine has a decimal-comma locale; the check is meaningful only where one exists.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_DOUBLE_EQ(*TryEvaluate("2.5*2"), 5);
  EXPECT_EQ(FormatNumber(2.5), "2.5");
  // The locale belongs to the whole process, so leaving it changed would affect the tests that run
  // afterwards.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Expression, FormatsWholeNumbersWithoutDecimalPart) {
  const std::pair<double, const char*> cases[] = {
      {5, "5"}, {-12, "-12"}, {0, "0"}, {-0.0, "0"}, {3.5, "3.5"}, {0.1, "0.1"}, {125, "125"}, {1e20, "1e+20"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatNumber(value), text) << value;
  EXPECT_EQ(FormatNumber(*TryEvaluate("2+3")), "5");
}

}  // namespace
}  // namespace Engine::Expr
