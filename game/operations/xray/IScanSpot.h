#pragma once
// What the x-ray tablet reads: a hidden spot that takes scanning time while it is under the
// tablet, kept within 0 and the time it needs, so a read spot stays read. Any component may be a
// spot by implementing this (XRaySpot is the plain one); the operation and the tablet find spots
// by this interface on the objects they look at.

class IScanSpot {
 public:
  virtual ~IScanSpot() = default;
  // Fraction read, in [0, 1].
  [[nodiscard]] virtual float Progress() const = 0;
  // The scanning time the spot needs, set by the operation at its start.
  virtual void Init(float completeDuration) = 0;
  // Adds `step` seconds of scanning, clamped to [0, the time the spot needs].
  virtual void IncreaseProgress(float step) = 0;
  // The tablet has come over the spot (true) or left it (false): what it hides may show on the
  // tablet's screen only meanwhile. Spots with nothing to show ignore it.
  virtual void SetUnderTablet(bool under) { (void)under; }
};
