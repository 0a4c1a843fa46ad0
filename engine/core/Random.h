#pragma once
// Seedable random numbers. The generator and its distributions are our own, so a seed gives the
// same sequence on every platform and standard library. The game's random picks go through the
// Random facade (the current runtime's generator); `--seed` sets it.

#include <cstdint>

namespace Engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0x5EED) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // Uniform 64 random bits.
  std::uint64_t Next();
  // Uniform in [0, 1).
  double NextDouble();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max] (the bounds may come in either order).
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value();

 private:
  std::uint64_t _s[4] = {};
};

// Facade over the current runtime's generator.
namespace Random {
void InitState(std::uint64_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float min, float max);
float Value();
}  // namespace Random

}  // namespace Engine
