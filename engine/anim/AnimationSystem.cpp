/*
 * Drives the registered players from the runtime's animation phase: the constructor hooks a
 * handler that passes both frame times to Update, which advances the players in order. A removal
 * made during that walk only blanks the slot, and Update compacts the list once the walk is over.
 * The list does not own its players, so each must be removed before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

namespace Engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : _runtime(&runtime) {
  _phase = runtime.AddPhaseHandler(FramePhase::Animation, [this] {
    const Clock& clock = _runtime->GetClock();
    Update(clock.DeltaTime, clock.UnscaledDeltaTime);
  });
}

AnimationSystem::~AnimationSystem() {
  // The handler captures this, so it must not outlive the system.
  _runtime->RemovePhaseHandler(_phase);
}

void AnimationSystem::Add(Detail::AnimationDriven& driven) {
  if (std::find(_driven.begin(), _driven.end(), &driven) == _driven.end()) _driven.push_back(&driven);
}

void AnimationSystem::Remove(Detail::AnimationDriven& driven) {
  auto it = std::find(_driven.begin(), _driven.end(), &driven);
  if (it == _driven.end()) return;
  if (_updating) {
    *it = nullptr;  // the walk keeps its indices
    _holes = true;
  } else {
    _driven.erase(it);
  }
}

void AnimationSystem::Update(double scaledDeltaTime, double unscaledDeltaTime) {
  if (_updating) return;
  _updating = true;
  // Taken once, so players appended during the walk wait for the next update.
  const std::size_t count = _driven.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Detail::AnimationDriven* d = _driven[i]) d->Advance(scaledDeltaTime, unscaledDeltaTime);
  _updating = false;
  if (_holes) {
    std::erase(_driven, nullptr);
    _holes = false;
  }
}

std::size_t AnimationSystem::Count() const {
  return static_cast<std::size_t>(std::count_if(_driven.begin(), _driven.end(), [](auto* d) { return d != nullptr; }));
}

}  // namespace Engine
