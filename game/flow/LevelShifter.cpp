/*
 * Makes level instances from the template list and slides one out while the next slides in.
 * InitFirstLevel fills CurrentLevel, LoadLevel fills NextLevel off to the side, and
 * ProceedToNextLevel then moves both, swaps the handles and destroys the old instance, so it is
 * called after those two. A level whose handle is empty is skipped. The two slides run as
 * forgotten tasks tied to their scene objects, and share one cancellation source that Dispose can
 * also trigger.
 */
#include "game/flow/LevelShifter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/LevelIndex.h"

#include <algorithm>

LevelShifter::LevelShifter(std::shared_ptr<Levels> levels, std::shared_ptr<Levels::Factory> levelsFactory)
    : _levels(std::move(levels)), _levelsFactory(std::move(levelsFactory)) {}

int LevelShifter::ConvertToLevel(int index) const {
  const int count = LevelCount();
  if (count == 0) {
    Engine::Log::Error("LevelShifter: the level list is empty");
    return 0;
  }
  return WrapLevelIndex(index, count);
}

OperationsManager* LevelShifter::Create(int index) {
  if (!_levels || !_levelsFactory || index < 0 || index >= static_cast<int>(_levels->Patiens.size())) {
    Engine::Log::Error("LevelShifter: no level template at index {}", index);
    return nullptr;
  }
  return _levelsFactory->Create(_levels->Patiens[static_cast<std::size_t>(index)]);
}

void LevelShifter::InitFirstLevel(int index) {
  CurrentLevel = Create(ConvertToLevel(index));
}

void LevelShifter::LoadLevel(int index) {
  NextLevel = Create(index);
  if (OperationsManager* next = NextLevel.Get()) {
    // The offset is added to the template's own position: with Space at 100, one placed at x = 2
    // starts at x = 102.
    Engine::Transform& transform = next->Owner().GetTransform();
    transform.SetPosition(transform.Position() + Engine::Vec3(_space, 0, 0));
  }
}

void LevelShifter::PreloadLevel(int index) {
  if (!_levels || _levels->Patiens.empty()) return;
  (void)_levels->Patiens[static_cast<std::size_t>(ConvertToLevel(index))].Get();
}

Engine::Task<void> LevelShifter::ProceedToNextLevel(Engine::CancellationToken token) {
  // Each shift gets a fresh source for its slides; `token` governs only the wait below.
  _cancel.emplace();
  const Engine::CancellationToken slides = _cancel->Token();
  const Engine::Vec3 nextEnd(0, 0, 0);
  const Engine::Vec3 currentEnd(-_space, 0, 0);
  Engine::Ref<Engine::Transform> next;
  Engine::Ref<Engine::Transform> current;
  if (OperationsManager* level = NextLevel.Get()) next = &level->Owner().GetTransform();
  if (OperationsManager* level = CurrentLevel.Get()) current = &level->Owner().GetTransform();
  if (next) Move(next, nextEnd, _durationTransition, slides).Forget(next->Owner(), "LevelShifter.Move");
  if (current) Move(current, currentEnd, _durationTransition, slides).Forget(current->Owner(), "LevelShifter.Move");

  co_await Engine::Wait::Seconds(std::max(0.0f, _durationTransition), token);

  // The slides stop before the final positions are set, so that a late step cannot overwrite them.
  _cancel->Cancel();
  // Uneven frames can leave a slide a step short: both patients end exactly on their targets.
  if (Engine::Transform* t = next.Get()) t->SetPosition(nextEnd);
  if (Engine::Transform* t = current.Get()) t->SetPosition(currentEnd);
  std::swap(CurrentLevel, NextLevel);
  // After the swap NextLevel holds the level that slid out.
  if (OperationsManager* old = NextLevel.Get()) {
    old->Owner().SetActive(false);
    Engine::SceneObject::Destroy(&old->Owner());
  }
}

Engine::Task<void> LevelShifter::Move(Engine::Ref<Engine::Transform> transform, Engine::Vec3 end, float duration,
                                      Engine::CancellationToken token) {
  float time = 0;
  const Engine::Vec3 start = transform ? transform->Position() : end;
  while (true) {
    // The handle is looked up again each frame, as the object may be gone since the last one.
    Engine::Transform* target = transform.Get();
    if (target == nullptr || token.IsCancellationRequested()) co_return;
    const Engine::Vec3 offset = target->Position() - end;
    if (glm::dot(offset, offset) < 9.99999944e-11f) co_return;
    time += Engine::Time::DeltaTime();
    const float t = std::clamp(duration > 0 ? time / duration : 1.0f, 0.0f, 1.0f);
    // Computed from the fixed start, so rounding does not add up: from 100 to 0 over 1 second,
    // 0.25 seconds gives 75.
    target->SetPosition(start + (end - start) * t);
    co_await Engine::Wait::NextFrame();
  }
}

void LevelShifter::Dispose() {
  if (_cancel) _cancel->Cancel();
}
