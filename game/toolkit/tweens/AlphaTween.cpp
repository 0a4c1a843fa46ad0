/*
 * Fades by one of two routes: a Graphic has its colour's alpha changed, and the CanvasGroup is
 * used only when there is no Graphic. HasAnimatedPart comes first, both in ResetValue and in the
 * base class's Execute, which is why the group is used without a null check. Reset and tween pick
 * opposite ends for the same `straight`.
 */
#include "game/toolkit/tweens/AlphaTween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace DarirUreDuvideder::Tweens {

Engine::Ui::Graphic* AlphaTween::Graphic() {
  // A graphic that has been destroyed reads as null here, so the lookup runs again.
  if (_graphic.Get() == nullptr) _graphic = FindGraphic();
  return _graphic.Get();
}

Engine::Ui::Graphic* AlphaTween::FindGraphic() const {
  if (Engine::Ui::Graphic* cached = _graphic.Get()) return cached;
  return Target().Owner().GetComponent<Engine::Ui::Graphic>();
}

Engine::Ui::CanvasGroup* AlphaTween::FindGroup() const {
  return Target().Owner().GetComponent<Engine::Ui::CanvasGroup>();
}

bool AlphaTween::HasAnimatedPart() const {
  if (FindGraphic() != nullptr || FindGroup() != nullptr) return true;
  Engine::Log::Error("AlphaTween on '{}': the target '{}' has no UI graphic or canvas group to fade", Name(),
                     Target().Owner().Name());
  return false;
}

void AlphaTween::ResetValue(bool straight) {
  if (!HasAnimatedPart()) return;
  // With start 0 and end 1, `straight` snaps to 0 here, and CreateTween then heads for 1.
  const float alpha = straight ? _startAlpha : _endAlpha;
  if (Engine::Ui::Graphic* graphic = Graphic()) {
    Engine::Color color = graphic->GetColor();
    color.A = alpha;
    graphic->SetColor(color);
  } else {
    FindGroup()->SetAlpha(alpha);
  }
}

Engine::TweenHandle AlphaTween::CreateTween(bool straight) {
  const float alpha = straight ? _endAlpha : _startAlpha;
  if (Engine::Ui::Graphic* graphic = Graphic()) {
    // The goal starts as a copy of the current colour, so only its alpha differs from where the
    // tween begins.
    Engine::Color goal = graphic->GetColor();
    goal.A = alpha;
    return Engine::Tween::To<Engine::Color>(
        *graphic, [graphic] { return graphic->GetColor(); },
        [graphic](const Engine::Color& c) { graphic->SetColor(c); }, goal, _duration);
  }
  Engine::Ui::CanvasGroup* group = FindGroup();
  return Engine::Tween::To<float>(
      *group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, alpha, _duration);
}

}  // namespace DarirUreDuvideder::Tweens
