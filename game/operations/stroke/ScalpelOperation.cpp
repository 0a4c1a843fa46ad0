/*
 * Turns swipe progress into the look of a cut, in two variants that share a two-point guide line.
 * Both start by letting the base measure the path, then refresh the line and show it, and both
 * hide it on completion. Between those, the logic pass redraws from Progress(): one variant scrubs
 * a clip in reverse, the other feeds a material value and the blood beads.
 */
#include "game/operations/stroke/ScalpelOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/operations/stroke/GuideLine.h"

namespace {

// Components and transforms both name their object through Owner().
template <class T>
void SetScalpelPartActive(T* part, bool active) {
  if (part != nullptr) part->Owner().SetActive(active);
}

}  // namespace

// ---- ScalpelOperation ----

void ScalpelOperation::StartOperation() {
  if (_line.IsEmpty()) Engine::Log::Error("ScalpelOperation '{}' has no guide line", Name());
  // Must precede UpdateLine, which reads Progress(), a division by the length measured here.
  HintedSwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(2);
  UpdateLine();
  SetScalpelPartActive(_line.Get(), true);
}

void ScalpelOperation::CompleteOperation() {
  HintedSwipeOperation::CompleteOperation();
  SetScalpelPartActive(_line.Get(), false);
}

void ScalpelOperation::DoLogic() {
  HintedSwipeOperation::DoLogic();
  UpdateLine();
}

void ScalpelOperation::SetAnimationTime(float progress) {
  // Progress 0.25 puts the clip at normalized time 0.75.
  HintedSwipeOperation::SetAnimationTime(1 - progress);
}

void ScalpelOperation::UpdateLine() {
  if (Engine::LineRenderer* line = _line.Get())
    GuideLine::Update(*line, StartPosition(), EndPosition(), Progress(), _lineSpeed, _lineOffsetY, _lineTextureOffset);
}

// ---- ShaderScalpelOperation ----

void ShaderScalpelOperation::StartOperation() {
  if (_line.IsEmpty()) Engine::Log::Error("ShaderScalpelOperation '{}' has no guide line", Name());
  if (_mesh.IsEmpty()) Engine::Log::Error("ShaderScalpelOperation '{}' has no incision mesh", Name());
  SwipeOperation::StartOperation();  // its own clip step does nothing
  if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(2);
  UpdateLine();
  SetScalpelPartActive(_line.Get(), true);
}

// Looked up afresh on each call; null without a mesh or without beads on its object, so callers
// test the result.
IncisionBeads* ShaderScalpelOperation::Beads() const {
  const Engine::MeshRenderer* mesh = _mesh.Get();
  return mesh != nullptr ? mesh->Owner().GetComponent<IncisionBeads>() : nullptr;
}

void ShaderScalpelOperation::CompleteOperation() {
  // The completing drag arrives outside DoLogic, so without this call the beads would stop at the
  // last progress handed to them.
  if (IncisionBeads* beads = Beads()) beads->Finish();
  SwipeOperation::CompleteOperation();
  SetScalpelPartActive(_line.Get(), false);
}

void ShaderScalpelOperation::DoLogic() {
  // Repeats the glide of SwipeOperation::DoLogic instead of calling it, because that would also
  // scrub a clip this variant does not use.
  MoveInstrumentToTargetPosition();
  if (Engine::MeshRenderer* mesh = _mesh.Get()) mesh->GetMaterial().SetFloat(Engine::Material::PROGRESS, Progress());
  if (IncisionBeads* beads = Beads()) beads->SetProgress(Progress());
  UpdateLine();
}

void ShaderScalpelOperation::UpdateLine() {
  if (Engine::LineRenderer* line = _line.Get())
    GuideLine::Update(*line, StartPosition(), EndPosition(), Progress(), _lineSpeed, _lineOffsetY, _lineTextureOffset);
}
