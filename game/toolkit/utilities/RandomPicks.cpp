/*
 * Draws random positions in a rectangle and around a centre. Each function takes its values in
 * separate statements, so the order of the draws is fixed for a given seed.
 */
#include "game/toolkit/utilities/RandomPicks.h"

#include <cmath>

namespace DarirUreDuvideder::Utilities::RandomPicks {

namespace {
constexpr float TWO_PI = 6.28318530717958647692f;
}  // namespace

Engine::Vec2 GetRandomPositionAtQuad(const Engine::Vec2& size) {
  const float x = Engine::Random::Range(-size.x / 2, size.x / 2);
  const float y = Engine::Random::Range(-size.y / 2, size.y / 2);
  return {x, y};
}

Engine::Vec3 GetRandomPositionAtCircle(const Engine::Vec3& center, float minRadius, float maxRadius) {
  // A uniform point on the unit sphere: uniform height, uniform angle around the vertical.
  const float height = Engine::Random::Range(-1.0f, 1.0f);
  const float angle = Engine::Random::Range(0.0f, TWO_PI);
  // Horizontal radius of the unit sphere at that height: height 0.6 gives 0.8.
  const float ring = std::sqrt(std::max(0.0f, 1.0f - height * height));
  const Engine::Vec3 direction{ring * std::cos(angle), ring * std::sin(angle), height};
  const float radius = Engine::Random::Range(minRadius, maxRadius);
  // direction.y is dropped. With radius 10, height 0.6 and a quarter-turn angle, the point lands 6
  // from the centre along z.
  return {center.x + direction.x * radius, center.y, center.z + direction.z * radius};
}

}  // namespace DarirUreDuvideder::Utilities::RandomPicks
