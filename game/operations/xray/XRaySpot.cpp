/*
 * Counts scanning seconds and turns them into a fraction: 1.5 of 3 seconds reads 0.5.
 */
#include "game/operations/xray/XRaySpot.h"

#include "engine/authoring/TypeRegistry.h"

#include <algorithm>

float XRaySpot::Progress() const {
  if (_completeDuration <= 0) return _scanned ? 1.0f : 0.0f;
  return std::clamp(_currDuration / _completeDuration, 0.0f, 1.0f);
}

void XRaySpot::Init(float completeDuration) {
  _completeDuration = completeDuration;
}

void XRaySpot::IncreaseProgress(float step) {
  _scanned = true;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires, when the
  // duration is negative.
  _currDuration = std::clamp(_currDuration + step, 0.0f, std::max(_completeDuration, 0.0f));
}
