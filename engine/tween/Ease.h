#pragma once
// Easing curves: the closed set of named curves that tweens, camera blends and authored data use.
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.

#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

enum class Ease : unsigned char {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int EASE_COUNT = 31;

// Authored names, the same as Easing::Name (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;

template <>
struct EnumNames<Ease> {
  static constexpr std::pair<std::string_view, Ease> Values[] = {
      {"Linear", Ease::Linear},          {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
      {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
      {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
      {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce}};
};

// The curve a tween gets when none is set.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

namespace Easing {

// The eased value of `t` (normally in [0, 1]; values outside are clamped).
[[nodiscard]] float Evaluate(Ease ease, float t);
// The name used in authored data ("Linear", "InOutSine", ...).
[[nodiscard]] std::string_view Name(Ease ease);
// The curve by its authored name (exact, case-sensitive); nullopt for an unknown name.
[[nodiscard]] std::optional<Ease> FromName(std::string_view name);

}  // namespace Easing
}  // namespace Engine
