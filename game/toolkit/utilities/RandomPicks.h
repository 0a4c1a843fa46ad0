#pragma once
// Random positions in a rectangle or a ring, shuffles and random picks. Every draw comes from the
// runtime's generator (Engine::Random), so a run started with the same `--seed` draws the same
// values.

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace DarirUreDuvideder::Utilities::RandomPicks {

// A point with x in [−size.x/2, size.x/2] and y in [−size.y/2, size.y/2], both ends included.
[[nodiscard]] Engine::Vec2 GetRandomPositionAtQuad(const Engine::Vec2& size);
// center plus the ground-plane part of a random unit-sphere direction scaled by a radius drawn
// from [minRadius, maxRadius]; the height is the centre's. The direction is not flattened back
// to unit length, so the point can land nearer than minRadius (anywhere within maxRadius).
[[nodiscard]] Engine::Vec3 GetRandomPositionAtCircle(const Engine::Vec3& center, float minRadius, float maxRadius);

// Shuffles any indexable list in place: with n = count, while n > 1, k is drawn from [0, n),
// n goes down by one and the entries at k and n swap.
template <class List>
void Shuffle(List& list) {
  using std::swap;
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = Engine::Random::Range(0, n);
    --n;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

// A shuffled copy of `list` cut to its first `count` entries (fewer when the list is shorter,
// none for a negative count); `list` itself is left alone.
template <class List>
[[nodiscard]] List GetRandomList(const List& list, int count) {
  List copy = list;
  Shuffle(copy);
  const std::size_t keep = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), copy.size());
  copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(keep), copy.end());
  return copy;
}

}  // namespace DarirUreDuvideder::Utilities::RandomPicks
