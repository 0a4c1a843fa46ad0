#pragma once
// A hidden spot on the patient read with the x-ray tablet (IScanSpot): its scene object carries
// the collider the tablet's sweep hits. A spot that needs no time (0 or less) reads 0 until it
// is first scanned and 1 from then on.
//
// What it hides (the pictures under its object) cannot be seen with the naked eye: they show only
// while the tablet is over the spot, drawn at ON_TABLET_SORTING_ORDER so they appear on the
// tablet's screen rather than under it, over the bones the tablet sees there (XRayFilm).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/operations/xray/IScanSpot.h"

class XRaySpot : public Engine::Component, public IScanSpot {
 public:
  static constexpr int ON_TABLET_SORTING_ORDER = 12;  // over the tablet (10) and the bones (11)
  [[nodiscard]] float Progress() const override;
  void Init(float completeDuration) override;
  void IncreaseProgress(float step) override;
  void SetUnderTablet(bool under) override;
  [[nodiscard]] bool UnderTablet() const { return _underTablet; }
  [[nodiscard]] float CompleteDuration() const { return _completeDuration; }
  [[nodiscard]] float CurrentDuration() const { return _currDuration; }

  static void Describe(Engine::TypeBuilder<XRaySpot>& t);

 protected:
  void OnStart() override;

 private:
  float _completeDuration = 1;
  bool _underTablet = false;
  float _currDuration = 0;
  bool _scanned = false;
};
