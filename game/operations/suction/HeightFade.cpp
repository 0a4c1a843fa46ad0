/*
 * Turns the object's world height into one alpha and writes it to the sprites below it on each
 * late update, looking them up afresh so that ones added later fade too.
 */
#include "game/operations/suction/HeightFade.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

float HeightFade::Alpha() const {
  const float y = GetTransform().Position().y;
  // Equal heights would divide by zero, so the fade becomes a hard step.
  if (_shownHeight == _hiddenHeight) return y >= _shownHeight ? 1.0f : 0.0f;
  // With the default heights 0 and -0.1, a height of -0.05 gives 0.5.
  return std::clamp((y - _hiddenHeight) / (_shownHeight - _hiddenHeight), 0.0f, 1.0f);
}

void HeightFade::Apply() {
  const float alpha = Alpha();
  _sprites.clear();
  Owner().GetComponentsInChildren<Engine::SpriteRenderer>(_sprites, true);
  for (Engine::SpriteRenderer* sprite : _sprites) sprite->Color.A = alpha;
}

void HeightFade::OnLateUpdate() {
  Apply();
}

void HeightFade::Describe(Engine::TypeBuilder<HeightFade>& t) {
  t.Field("_shownHeight", &HeightFade::_shownHeight).Field("_hiddenHeight", &HeightFade::_hiddenHeight);
}
