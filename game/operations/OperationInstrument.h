#pragma once
// How an operation's instrument moves: a speed, and the point it glides towards (optionally held
// within a sphere around where it started).

#include "engine/core/Math.h"

namespace OperationInstrument {

class SpeedControll {
 public:
  explicit SpeedControll(float initSpeed) : Value(initSpeed), _initSpeed(initSpeed) {}
  float Value;  // world units per second
  void Reset() { Value = _initSpeed; }

 private:
  float _initSpeed;
};

class TargetPosition {
 public:
  // Stores the point through the overridable setter, as every later write does.
  explicit TargetPosition(const Engine::Vec3& initPosition) : _value(initPosition), _initPosition(initPosition) {}
  virtual ~TargetPosition() = default;
  [[nodiscard]] virtual Engine::Vec3 Value() const { return _value; }
  virtual void SetValue(const Engine::Vec3& value) { _value = value; }

 protected:
  Engine::Vec3 _value;

 private:
  [[maybe_unused]] Engine::Vec3 _initPosition;  // kept as given; nothing reads it back
};

// A target held within a sphere around its starting point; the clamp applies when reading, so a
// stored point outside the sphere comes back as the radius grows. A radius of 0 or less turns the
// clamp off.
class ClampedTargetPosition : public TargetPosition {
 public:
  // The radius gets a margin of 0.01 world units here, and only here.
  ClampedTargetPosition(float maxLength, const Engine::Vec3& initPosition)
      : TargetPosition(initPosition), _initPosition(initPosition), _maxLength(maxLength + 0.01f) {}
  void SetMaxLength(float maxLength) { _maxLength = maxLength; }
  [[nodiscard]] float MaxLength() const { return _maxLength; }
  [[nodiscard]] Engine::Vec3 Value() const override;

 private:
  Engine::Vec3 _initPosition;
  float _maxLength;
};

}  // namespace OperationInstrument
