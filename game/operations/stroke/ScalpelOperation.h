#pragma once
// Scalpel incisions: swipe operations that cut along the path.
//
// ScalpelOperation shows the cut with its clip scrubbed backwards (the clip stands at its end
// before the cut and runs back to its beginning as the cut completes), a guide line over the part
// still to be cut, and the idle hint hand of a HintedSwipeOperation sweeping the path.
//
// ShaderScalpelOperation shows the cut through the "_Progress" value of its incision mesh's own
// material instead of a clip, with the same guide line and no hint. The completing drag does not
// update "_Progress": it keeps the value of the last logic frame. Beads of blood (IncisionBeads on
// the mesh's object, when there are any) well up behind the blade and all grow full once it is
// done.

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/operations/stroke/HintedSwipeOperation.h"
#include "game/operations/stroke/IncisionBeads.h"

class ScalpelOperation : public HintedSwipeOperation {
 public:
  void StartOperation() override;

  [[nodiscard]] Engine::LineRenderer* Line() const { return _line.Get(); }

  static void Describe(Engine::TypeBuilder<ScalpelOperation>& t);

 protected:
  void CompleteOperation() override;
  void DoLogic() override;
  void SetAnimationTime(float progress) override;

  void UpdateLine();

  Engine::Ref<Engine::LineRenderer> _line;
  float _lineSpeed = 2;
  float _lineOffsetY = 0.11f;
  float _lineTextureOffset = 0;
};

class ShaderScalpelOperation : public SwipeOperation {
 public:
  void StartOperation() override;

  [[nodiscard]] Engine::LineRenderer* Line() const { return _line.Get(); }
  [[nodiscard]] Engine::MeshRenderer* Mesh() const { return _mesh.Get(); }
  [[nodiscard]] IncisionBeads* Beads() const;

  static void Describe(Engine::TypeBuilder<ShaderScalpelOperation>& t);

 protected:
  void CompleteOperation() override;
  void DoLogic() override;
  void PlayAnimOnStartOperation() override {}

  void UpdateLine();

  Engine::Ref<Engine::MeshRenderer> _mesh;
  Engine::Ref<Engine::LineRenderer> _line;
  float _lineSpeed = 2;
  float _lineOffsetY = 0.11f;
  float _lineTextureOffset = 0;
};
