#pragma once
// A hidden spot on the patient read with the x-ray tablet (IScanSpot): its scene object carries
// the collider the tablet's sweep hits. A spot that needs no time (0 or less) reads 0 until it
// is first scanned and 1 from then on.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/operations/xray/IScanSpot.h"

class XRaySpot : public Engine::Component, public IScanSpot {
 public:
  [[nodiscard]] float Progress() const override;
  void Init(float completeDuration) override;
  void IncreaseProgress(float step) override;
  [[nodiscard]] float CompleteDuration() const { return _completeDuration; }
  [[nodiscard]] float CurrentDuration() const { return _currDuration; }

  static void Describe(Engine::TypeBuilder<XRaySpot>& t);

 private:
  float _completeDuration = 1;
  float _currDuration = 0;
  bool _scanned = false;
};
