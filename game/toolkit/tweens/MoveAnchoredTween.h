#pragma once
// Moves the target's UI rectangle between two anchored positions (canvas units, unsnapped).

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace Engine::Ui {
class RectTransform;
}

namespace DarirUreDuvideder::Tweens {

class MoveAnchoredTween : public AbstractTween {
 public:
  // The target's RectTransform, or null when it is not a UI element.
  [[nodiscard]] Engine::Ui::RectTransform* rect() const;  // NOLINT(readability-identifier-naming)
  void SetValue(const Engine::Vec2& value, bool isStart) { (isStart ? _startPosition : _endPosition) = value; }

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<MoveAnchoredTween>& t);

 protected:
  [[nodiscard]] bool HasAnimatedPart() const override;
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  Engine::Vec2 _startPosition{0, 0};
  Engine::Vec2 _endPosition{0, 0};
};

}  // namespace DarirUreDuvideder::Tweens
