/*
 * SplitMix expands a seed into four state words, Next advances them, and the distributions shape
 * its 64 bits. Draws share that state, so an added or skipped draw shifts the results that follow.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
  // SplitMix advances the local seed on each pass, so the words differ and cannot all be zero, a
  // state Next would never leave.
  for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t RandomGenerator::Next() {
  const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

double RandomGenerator::NextDouble() {
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without using up a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening before the subtraction keeps the full int range, a span of 4294967295, from
  // overflowing.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the result unbiased.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  // The limit is a multiple of span: for span 10 the top five values are redrawn, leaving each
  // remainder equally likely.
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::Range(float min, float max) {
  // Dividing 24 bits by 2^24 - 1, not 2^24, lets u reach exactly 1.
  const double u = static_cast<double>(Next() >> 40) / static_cast<double>((1u << 24) - 1);  // [0, 1]
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

float RandomGenerator::Value() {
  return Range(0.0f, 1.0f);
}

namespace Random {
void InitState(std::uint64_t seed) {
  Runtime::Current().GetRandom().Seed(seed);
}
int Range(int minInclusive, int maxExclusive) {
  return Runtime::Current().GetRandom().Range(minInclusive, maxExclusive);
}
float Range(float min, float max) {
  return Runtime::Current().GetRandom().Range(min, max);
}
float Value() {
  return Runtime::Current().GetRandom().Value();
}
}  // namespace Random

}  // namespace Engine
