#pragma once
// Fades the sprites under its object by the object's world height: fully shown at or above
// _shownHeight, gone at or below _hiddenHeight, linear between. Seen from above a sinking plane
// does not shrink, so the blood plane that the suction moves down fades as it goes. The height is
// read after the frame's tweens (late), so a plane driven by a tween fades in the same frame.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

class HeightFade : public Engine::Component {
 public:
  // The fade for the object's current height, in [0, 1].
  [[nodiscard]] float Alpha() const;
  // Applies the fade now (it is applied every frame anyway).
  void Apply();

  static void Describe(Engine::TypeBuilder<HeightFade>& t);

 protected:
  void OnLateUpdate() override;

 private:
  float _shownHeight = 0;
  float _hiddenHeight = -0.1f;
  std::vector<Engine::SpriteRenderer*> _sprites;  // scratch, refilled each frame
};
