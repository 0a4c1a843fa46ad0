#pragma once
// Fades the target's UI graphic between two alphas, keeping its red, green and blue. On an object
// without a Graphic, the target's CanvasGroup is faded instead (a whole panel at once); an object
// with neither is a configuration error.

#include "engine/core/Ref.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace Engine::Ui {
class CanvasGroup;
class Graphic;
}  // namespace Engine::Ui

namespace DarirUreDuvideder::Tweens {

class AlphaTween : public AbstractTween {
 public:
  // The target's graphic, looked up on first use and kept; null when the target has none.
  [[nodiscard]] Engine::Ui::Graphic* Graphic();
  void SetValue(float value, bool isStart) { (isStart ? _startAlpha : _endAlpha) = value; }

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<AlphaTween>& t);

 protected:
  [[nodiscard]] bool HasAnimatedPart() const override;
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  [[nodiscard]] Engine::Ui::Graphic* FindGraphic() const;
  [[nodiscard]] Engine::Ui::CanvasGroup* FindGroup() const;

  float _startAlpha = 0;
  float _endAlpha = 0;
  Engine::Ref<Engine::Ui::Graphic> _graphic;
};

}  // namespace DarirUreDuvideder::Tweens
