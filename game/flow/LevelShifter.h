#pragma once
// Makes the patients and moves them: the first one where its template puts it, each next one
// Space to the right of the current one, then both slide left over DurationTransition seconds of
// game time until the new patient stands at the world origin and the old one at -Space; the old
// one is then destroyed.
//
// Ownership: holds at most two level instances, by weak handle (the scene owns them). Disposed
// with the game scene's container, which stops running slides.

#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Lifetime.h"
#include "engine/tasks/Tasks.h"
#include "game/flow/Levels.h"

#include <memory>
#include <optional>

class LevelShifter : public Engine::Di::Disposable {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<Levels>, std::shared_ptr<Levels::Factory>>;
  LevelShifter(std::shared_ptr<Levels> levels, std::shared_ptr<Levels::Factory> levelsFactory);

  // The level being played.
  Engine::Ref<OperationsManager> CurrentLevel;
  // The level being brought in; after a shift, the old (destroyed) instance until the next is made.
  Engine::Ref<OperationsManager> NextLevel;

  [[nodiscard]] float Space() const { return _space; }
  void SetSpace(float space) { _space = space; }
  // Seconds of game time a slide takes; 0 or less puts the patients on their targets at once.
  [[nodiscard]] float DurationTransition() const { return _durationTransition; }
  void SetDurationTransition(float seconds) { _durationTransition = seconds; }

  // The number of level templates, the patients of one round.
  [[nodiscard]] int LevelCount() const { return _levels ? static_cast<int>(_levels->Patiens.size()) : 0; }
  // `index` modulo the number of templates (never negative); 0 when there are none (logged).
  [[nodiscard]] int ConvertToLevel(int index) const;
  // CurrentLevel = a new instance of the template at ConvertToLevel(index).
  void InitFirstLevel(int index);
  // NextLevel = a new instance of template `index` (already converted), Space to the right.
  void LoadLevel(int index);
  // Reads template ConvertToLevel(index) now if it was not read yet, so that making it later
  // (LoadLevel) costs no file reading; its pictures join the ones a window decodes ahead.
  void PreloadLevel(int index);
  // Slides both patients and swaps them; the wait observes `token`.
  [[nodiscard]] Engine::Task<void> ProceedToNextLevel(Engine::CancellationToken token);

  void Dispose() override;

 private:
  [[nodiscard]] OperationsManager* Create(int index);
  static Engine::Task<void> Move(Engine::Ref<Engine::Transform> transform, Engine::Vec3 end, float duration,
                                 Engine::CancellationToken token);

  std::shared_ptr<Levels> _levels;
  std::shared_ptr<Levels::Factory> _levelsFactory;
  float _space = 100;
  float _durationTransition = 1;
  std::optional<Engine::CancellationTokenSource> _cancel;
};
