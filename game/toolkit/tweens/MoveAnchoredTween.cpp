/*
 * Animates a UI rectangle's anchored position by giving the tween library a getter and a setter
 * for it. The rectangle is looked up again on each use. ResetValue and the base class's Execute
 * ask HasAnimatedPart first, so the code after that check uses rect() without testing for null.
 */
#include "game/toolkit/tweens/MoveAnchoredTween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace DarirUreDuvideder::Tweens {

Engine::Ui::RectTransform* MoveAnchoredTween::rect() const {
  return Target().Owner().GetComponent<Engine::Ui::RectTransform>();
}

bool MoveAnchoredTween::HasAnimatedPart() const {
  if (rect() != nullptr) return true;
  Engine::Log::Error("MoveAnchoredTween on '{}': the target '{}' is not a UI rectangle", Name(),
                     Target().Owner().Name());
  return false;
}

void MoveAnchoredTween::ResetValue(bool straight) {
  if (!HasAnimatedPart()) return;
  // With start (0, 0) and end (100, 0), `straight` snaps to (0, 0), while CreateTween heads for
  // (100, 0).
  rect()->SetAnchoredPosition(straight ? _startPosition : _endPosition);
}

Engine::TweenHandle MoveAnchoredTween::CreateTween(bool straight) {
  Engine::Ui::RectTransform* r = rect();
  return Engine::Tween::To<Engine::Vec2>(
      *r, [r] { return r->AnchoredPosition(); }, [r](const Engine::Vec2& p) { r->SetAnchoredPosition(p); },
      straight ? _endPosition : _startPosition, _duration);
}

}  // namespace DarirUreDuvideder::Tweens
