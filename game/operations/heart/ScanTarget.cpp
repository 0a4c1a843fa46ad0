#include "game/operations/heart/ScanTarget.h"

#include "engine/authoring/TypeBuilder.h"

#include <algorithm>

float ScanTarget::Progress() const {
  if (_completeDuration > 0) return _currDuration / _completeDuration;
  return _scanned ? 1.0f : 0.0f;
}

void ScanTarget::Init(float completeDuration) {
  _completeDuration = completeDuration;
  _currDuration = std::clamp(_currDuration, 0.0f, std::max(_completeDuration, 0.0f));
}

void ScanTarget::IncreaseProgress(float step) {
  _scanned = true;
  const float complete = std::max(_completeDuration, 0.0f);
  _currDuration = std::clamp(_currDuration + step, 0.0f, complete);
  // Physics steps rarely sum exactly (fifty steps of 0.02 s come to 0.9999996 s in float): a spot
  // within a hundredth of a millisecond of its time is read.
  if (complete - _currDuration < READ_TOLERANCE) _currDuration = complete;
}

void ScanTarget::Describe(Engine::TypeBuilder<ScanTarget>& t) {
  t.Field("_completeDuration", &ScanTarget::_completeDuration);
}
