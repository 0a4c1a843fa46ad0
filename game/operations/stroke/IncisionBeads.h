#pragma once
// Beads of blood welling up along an incision drawn by a mesh strip (the incision mesh of a
// ShaderScalpelOperation, on whose object this component sits): _count beads spread along the
// strip's _length (its local z, from 0), a little (up to _spread world units) to either side of
// the cut. A bead grows from nothing once the cut has passed it, to its full size (up to _size
// world units across, round however the strip is scaled) when the cut has gone _growth further,
// so the beads behind the blade are full and the ones at its tip small.
//
// The cut's progress is handed in (SetProgress); what is drawn follows it at up to _growRate
// progress per second, so a bead never jumps. Once the cut is done (Finish) every bead grows to
// its full size.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

class IncisionBeads : public Engine::Renderer {
 public:
  void SetProgress(float progress);
  void Finish();
  // The progress drawn now (it catches up with the one handed in).
  [[nodiscard]] float ShownProgress() const { return _shown; }
  [[nodiscard]] int BeadCount() const { return _count > 0 ? _count : 0; }
  // Bead `index`'s place along the strip (0 its start, 1 its end) and its size across, in world
  // units of the strip's plane; 0 while the cut has not reached it, or out of range.
  [[nodiscard]] float BeadPlace(int index) const;
  [[nodiscard]] float BeadSize(int index) const;

  void BuildGeometry(Engine::WorldBuilder& builder) override;

  static void Describe(Engine::TypeBuilder<IncisionBeads>& t);

 protected:
  void OnUpdate() override;

 private:
  std::shared_ptr<Engine::Sprite> _sprite;
  int _count = 7;
  float _length = 1;
  float _size = 0.2f;
  float _spread = 0.06f;  // how far a bead may sit beside the cut's line
  float _growth = 0.2f;
  float _growRate = 1.5f;
  float _target = 0;
  float _shown = 0;
};
