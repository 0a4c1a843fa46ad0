/*
 * Checks how a parameter yields a value per level, either from a text formula or from a list of
 * numbers, and the equation helpers behind the formulas. Two small builders set the range and then
 * the formula or list, and the tests read the result through GetValue, GetFormulaValue and
 * IsMaxLevel. Other tests call the static helpers of Utilities directly, with no ParameterData in
 * between. The last test loads a parameter from a JSON file, which pins the authored field names
 * as well.
 */
#include "game/toolkit/ParameterData.h"
#include "game/toolkit/Utilities.h"

#include "engine/authoring/AssetCache.h"
#include "game/GameTypes.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DarirUreDuvideder::Utilities::ParameterData;
using DarirUreDuvideder::Utilities::Utilities;

class ParameterFormulaTest : public Engine::Testing::RuntimeTest {};

// In the formula {0} stands for the base value and {1} for the level.
ParameterData Formula(float baseValue, float minValue, float maxValue, std::string formula = "{0}+{1}*10") {
  ParameterData data;
  data.SetRange(minValue, maxValue);
  data.SetFormula(baseValue, std::move(formula));
  return data;
}

// The base value is what GetValue falls back to when the list is empty.
ParameterData List(std::vector<float> values, float minValue = 0, float maxValue = 100, float baseValue = 0) {
  ParameterData data;
  data.SetRange(minValue, maxValue);
  data.SetValues(baseValue, std::move(values));
  return data;
}

TEST_F(ParameterFormulaTest, DefaultFormulaGivesBasePlusTenPerLevelClampedToTheRange) {
  const ParameterData data = Formula(5, 0, 100);
  EXPECT_TRUE(data.UseFormula());
  EXPECT_FLOAT_EQ(data.GetValue(0), 5);
  EXPECT_FLOAT_EQ(data.GetValue(3), 35);
  EXPECT_FLOAT_EQ(data.GetValue(12), 100);
  EXPECT_FLOAT_EQ(data.GetFormulaValue(12), 125);  // the clamp belongs to GetValue alone
  EXPECT_FLOAT_EQ(data.GetValue(-1), 0);           // 5 - 10 clamped up
  // A minimum above the formula's result wins, also when it lies above the maximum.
  EXPECT_FLOAT_EQ(Formula(5, 50, 100).GetValue(1), 50);
  // With the bounds reversed the minimum is tried first: level 1 gives 15, which is below 50, so
  // 50 comes back although 15 also exceeds 10. Level 9 gives 95, passes the minimum and is then
  // cut to 10.
  EXPECT_FLOAT_EQ(Formula(5, 50, 10).GetValue(1), 50);
  EXPECT_FLOAT_EQ(Formula(5, 50, 10).GetValue(9), 10);
}

TEST_F(ParameterFormulaTest, ListModeClampsTheLevelToTheList) {
  const ParameterData data = List({1, 2, 4});
  EXPECT_FALSE(data.UseFormula());
  const struct {
    int Level;
    float Value;
    bool IsMax;
  } cases[] = {{-1, 1, false}, {0, 1, false}, {1, 2, false}, {2, 4, true}, {7, 4, true}};
  // The list has indices 0 to 2, so -1 reads the first entry, 7 reads the last, and IsMaxLevel
  // holds from 2 upwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level);
    EXPECT_FLOAT_EQ(data.GetValue(c.Level), c.Value);
    EXPECT_EQ(data.IsMaxLevel(c.Level), c.IsMax);
  }
  // The value range applies to list entries too: 40 is cut to 10.
  EXPECT_FLOAT_EQ(List({1, 2, 40}, 0, 10).GetValue(2), 10);
}

TEST_F(ParameterFormulaTest, FormulaModeHasNoMaxLevel) {
  const ParameterData data = Formula(5, 0, 100);
  // A formula yields a value for any level, so not even the largest int counts as a last one.
  for (int level : {-1, 0, 1, 1000, INT32_MAX}) EXPECT_FALSE(data.IsMaxLevel(level)) << level;
}

TEST_F(ParameterFormulaTest, FractionalBaseValuesAndDecimalCommasEvaluateAsDecimals) {
  EXPECT_FLOAT_EQ(Formula(2.5f, 0, 100).GetValue(3), 32.5f);
  // The negative base follows a minus, 1 - (-2.5) = 3.5, so the second minus has to be read as a
  // sign.
  EXPECT_FLOAT_EQ(Formula(-2.5f, -100, 100, "{1}-{0}").GetValue(1), 3.5f);
  // A device that writes 2.5 as "2,5": commas are read as decimal points.
  float result = 0;
  ASSERT_TRUE(Utilities::TryDoEquation("2,5+1", result));
  EXPECT_FLOAT_EQ(result, 3.5f);
  // Base values whose shortest form would need an exponent still reach the evaluator.
  EXPECT_FLOAT_EQ(Formula(1e20f, 0, 1e30f, "{0}").GetValue(0), 1e20f);
  EXPECT_FLOAT_EQ(Formula(1e-5f, 0, 1, "{0}*2").GetValue(0), 2e-5f);
}

TEST_F(ParameterFormulaTest, AThirdArgumentFillsInTwoWhereTheCallerHasOne) {
  const auto reward = Formula(10, 0, 1000, "{0}+{1}*2+{2}*5");
  // 10 + 3*2 + 2*5 = 26; leaving out the third argument drops the last term.
  EXPECT_FLOAT_EQ(reward.GetValue(3, 2), 26);
  EXPECT_FLOAT_EQ(reward.GetValue(3), 16) << "without one it is 0";
  EXPECT_FLOAT_EQ(Formula(0, -10, 10, "{1}-{2}").GetValue(1, 2.5f), -1.5f);
}

TEST_F(ParameterFormulaTest, RejectedFormulasFallBackToTheBaseValueWithAnError) {
  const char* broken[] = {"({0}+{1}", "{0}+{3}", "{0}+abc", "{0}/({1}-{1})", "{0", "{0}*{1:q}", ""};
  for (const char* formula : broken) {
    SCOPED_TRACE(formula);
    // A fresh capture per round makes the count of one stand for this formula alone.
    Engine::LogCapture capture;
    EXPECT_FLOAT_EQ(Formula(7, 0, 100, formula).GetValue(2), 7);
    EXPECT_EQ(capture.CountErrors(), 1u);
  }
  // ...clamped like any other value.
  Engine::LogCapture capture;
  EXPECT_FLOAT_EQ(Formula(7, 10, 100, "oops").GetValue(2), 10);
}

TEST_F(ParameterFormulaTest, TryDoEquationReportsRejectionInsteadOfThrowing) {
  const struct {
    const char* Equation;
    bool Ok;
    float Value;
  } cases[] = {
      {"5+3*10", true, 35},
      {"(5+3)*10", true, 80},
      {"-2*-3", true, 6},
      {"7/2", true, 3.5f},
      {"1,5*2", true, 3},
      {"(1+2", false, 0},
      {"{0}+1", false, 0},
      {"two", false, 0},
      {"1/0", false, 0},
      // Beyond the float range: a value that cannot come back as a float.
      {"99999999999999999999999999999999999999999*10", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equation);
    // No accepted case yields -1, so a rejected call that wrote to the result would show up.
    float result = -1;
    EXPECT_EQ(Utilities::TryDoEquation(c.Equation, result), c.Ok);
    EXPECT_FLOAT_EQ(result, c.Ok ? c.Value : -1.0f);  // left alone on failure
  }
}

TEST_F(ParameterFormulaTest, EmptyListLogsAndUsesTheBaseValue) {
  ExpectErrors();
  const ParameterData data = List({}, 0, 100, 6);
  EXPECT_FLOAT_EQ(data.GetValue(0), 6);
  // The fallback is clamped as well: base 6 is raised to the minimum of 8.
  EXPECT_FLOAT_EQ(List({}, 8, 100, 6).GetValue(3), 8);
  EXPECT_EQ(log.CountErrors(), 2u);
  // With no entries the last index is -1, so level -1 already counts as the last, unlike in a
  // filled list.
  EXPECT_TRUE(data.IsMaxLevel(-1));
  EXPECT_TRUE(data.IsMaxLevel(0));
}

TEST_F(ParameterFormulaTest, ParseEquationKeepsOperatorsDigitRunsAndPlaceholders) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(Utilities::ParseEquation("{0} + 12 = 13"), (Tokens{"{0}", "+", "12", "=", "13"}));
  // Points, commas and letters are dropped but still end a run of digits, so 1.5 comes out as 1
  // and 5.
  EXPECT_EQ(Utilities::ParseEquation("{0}*1.5=3"), (Tokens{"{0}", "*", "1", "5", "=", "3"}));
  EXPECT_EQ(Utilities::ParseEquation("({12}-x)/2,5"), (Tokens{"(", "{12}", "-", ")", "/", "2", "5"}));
  EXPECT_TRUE(Utilities::ParseEquation("abc .").empty());
}

TEST_F(ParameterFormulaTest, IsSuccessEquationComparesTheWrittenResultWithTheExpectedText) {
  const struct {
    const char* Equation;
    std::vector<std::string> Prms;
    bool Holds;
  } cases[] = {
      {"{0}+{1}=5", {"2", "3"}, true},
      {"{0}+{1}=5", {"2", "4"}, false},
      {"{1}-{0} = 1", {"2", "3"}, true},
      {"({0}+{1})*2=10", {"2", "3"}, true},
      {"{0}/{1}=0", {"1", "4"}, false},  // 0.25 is written as "0.25"
      // The decimal point is dropped: this is {0}*15 against 3.
      {"{0}*1.5=3", {"2"}, false},
      {"{0}*1.5=30", {"2"}, true},
      // An argument the evaluator cannot read: the equation does not hold.
      {"{0}+1=2", {"x"}, false},
  };
  // The left side is computed with the arguments filled in, then compared as text: (2+3)*2 is
  // written as 10. Losing the point turns 2*1.5 into 2*15, hence 30.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equation);
    EXPECT_EQ(Utilities::IsSuccessEquation(c.Equation, c.Prms), c.Holds);
  }
}

TEST_F(ParameterFormulaTest, IsSuccessEquationWithoutAnExpectedResultOrAnArgumentLogsAndFails) {
  ExpectErrors();
  const std::vector<std::string> one{"2"};
  // {1} asks for a second argument and the list holds one; the equation after it lacks an equals
  // sign.
  EXPECT_FALSE(Utilities::IsSuccessEquation("{0}+{1}=5", one));
  EXPECT_FALSE(Utilities::IsSuccessEquation("5", one));
  EXPECT_FALSE(Utilities::IsSuccessEquation("", one));
  EXPECT_EQ(log.CountErrors(), 3u);
}

TEST_F(ParameterFormulaTest, AuthoredAssetReadsEveryField) {
  // The types must be registered before the load, since the JSON names its type as a string.
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir dir;
  // The load below passes a bare file name, which is looked up under this root.
  runtime->AssetsRoot = dir.Path();
  {
    std::FILE* file = std::fopen((dir.Path() + "/price.json").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(R"({"type": "ParameterData", "_minValue": 1, "_maxValue": 50, "_useFormula": false,
                  "_baseValue": 3, "_valueFormula": "{0}*{1}", "_values": [2, 4, 8]})",
               file);
    // Closing flushes the buffered text; without it the load could find an empty file.
    std::fclose(file);
  }
  const auto data = Engine::Assets::Load<ParameterData>("price.json");
  ASSERT_NE(data, nullptr);
  EXPECT_FLOAT_EQ(data->MinValue(), 1);
  EXPECT_FLOAT_EQ(data->MaxValue(), 50);
  EXPECT_FALSE(data->UseFormula());
  EXPECT_FLOAT_EQ(data->GetValue(1), 4);
  // The formula stays usable in list mode and ignores the list: 3 * 4 = 12.
  EXPECT_FLOAT_EQ(data->GetFormulaValue(4), 12);
  EXPECT_TRUE(data->IsMaxLevel(2));
}

}  // namespace
