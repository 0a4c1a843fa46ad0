#pragma once
// Easing curves: the closed set of named curves that tweens, camera blends and authored data use.
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.

#include <optional>
#include <string_view>

namespace Engine {

enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int EASE_COUNT = 31;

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
