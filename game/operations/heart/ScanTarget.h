#pragma once
// A hidden spot the player reads with a scanner (the heart scan) or the x-ray tablet: its scene
// object carries the collider the instrument's ray hits. The owning operation sets the scanning
// time the spot needs when it starts (Init); the instrument adds time while the spot is under it
// (IncreaseProgress), kept within 0 and that time, so a read spot stays at Progress 1.
//
// A spot whose scanning time is 0 or less has nothing to divide by: its Progress is 0 until it
// first receives scanning, and 1 from then on.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"

class ScanTarget : public Engine::Component {
 public:
  // Scanning time short of the full time that still counts as read (absorbs float sums of steps).
  static constexpr float READ_TOLERANCE = 1e-5f;

  // Fraction read, in [0, 1].
  [[nodiscard]] float Progress() const;
  [[nodiscard]] float CompleteDuration() const { return _completeDuration; }
  [[nodiscard]] float CurrentDuration() const { return _currDuration; }

  void Init(float completeDuration);
  // Adds `step` seconds of scanning, clamped to [0, the spot's scanning time].
  void IncreaseProgress(float step);

  static void Describe(Engine::TypeBuilder<ScanTarget>& t);

 private:
  float _completeDuration = 1;
  float _currDuration = 0;
  bool _scanned = false;  // received scanning at least once (reads a spot that needs no time)
};
