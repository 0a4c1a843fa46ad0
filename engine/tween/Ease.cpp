/*
 * Turns linear progress into eased progress with one closed formula per curve, and translates
 * between curves and their text names. No state is kept, so a result depends on the arguments
 * alone. Evaluate settles both ends of the range before its switch, which lets the formulas assume
 * a t strictly between 0 and 1. The two name functions share a table indexed by the numeric value
 * of the enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine::Easing {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;
// The InOut form halves its result, so it needs the stronger constant to dip as far: InBack
// bottoms out near -0.1, InOutBack near -0.2 / 2.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas that meet at height 1, because N is D squared: at t = 1 / D the first gives
// 7.5625 / 7.5625 = 1, and the second starts there from 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// The order must follow the enumerators of Ease, since the position is the value. A missing entry
// would still compile and shift the names after it.
constexpr std::string_view NAMES[EASE_COUNT] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN lands here too
  // The elastic formulas miss their ends slightly (OutElastic would give about 1.0005 at t = 1),
  // so the exact value is returned here.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
      return std::sin(t * PI / 2);
    case Ease::InOutSine:
      return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The InOut power curves join at t = 0.5, where both branches give 0.5: here 2 * 0.25 and 1
      // - 1 / 2.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // The exponential curves are rescaled so that they meet 0 and 1 exactly.
    case Ease::InExpo:
      // 0.0009765625 is 2^-10, the height of the raw curve at t = 0; subtracting it gives 0 there,
      // and the division restores 1 at the other end.
      return (std::pow(2.0f, 10 * t - 10) - 0.0009765625f) / (1 - 0.0009765625f);
    case Ease::OutExpo:
      return (1 - std::pow(2.0f, -10 * t)) / (1 - 0.0009765625f);
    case Ease::InOutExpo:
      return t < 0.5f ? Evaluate(Ease::InExpo, 2 * t) / 2 : (1 + Evaluate(Ease::OutExpo, 2 * t - 1)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack:
      return (BACK + 1) * t * t * t - BACK * t * t;
    case Ease::OutBack:
      return 1 + (BACK + 1) * std::pow(t - 1, 3.0f) + BACK * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((BACK_IN_OUT + 1) * (t * 2 - 2) + BACK_IN_OUT) + 2) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * (2 * PI / 4.5f))) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * (2 * PI / 4.5f))) / 2 + 1;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enumerators, which then behaves as Linear, in line with Name.
  return t;
}

std::string_view Name(Ease ease) {
  const auto i = static_cast<int>(ease);
  return i >= 0 && i < EASE_COUNT ? NAMES[i] : std::string_view("Linear");
}

std::optional<Ease> FromName(std::string_view name) {
  for (int i = 0; i < EASE_COUNT; ++i)
    if (NAMES[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace Engine::Easing
