#pragma once
// Drives the level flow of the game scene: makes the patient of the saved level index on creation
// (not started), starts it after the zoom when the start button asks, records a completed level in
// the save, and on the next-level button brings in the next patient from the right and starts it.
// It names the level it starts on the level event hub (LevelNotifier::Manager, the one place that
// says which level runs) and reports both ends of every level to analytics and the publisher:
// "level started" as it starts the level, "level completed" once the save has recorded it.
//
// The template of the level after the one on the table is read in the background of play:
// PRELOAD_AFTER_FRAMES frames after a patient is made, so that a start reads only the level it
// shows and the next-level slide reads none.
//
// Past the campaign's last level the level templates are played again from the first (the saved
// index modulo their count) while the level numbers count on; each such level says so in the log.
// The save counts these rounds (a new one begins as the list's last patient is treated) and keeps
// each patient's best stars.
//
// One flow runs at a time: pressing start or next-level again while a flow runs does nothing, and
// next-level before the level was completed does nothing either. The flow task is hosted by this
// component and cancelled when it is destroyed, so a zoom or slide that outlives the scene never
// starts a level.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "game/flow/LevelShifter.h"
#include "game/flow/LevelTransitionSequence.h"
#include "game/level/LevelNotifier.h"

#include <memory>
#include <optional>

class FlowManager : public Engine::Component {
 public:
  static constexpr int PRELOAD_AFTER_FRAMES = 30;

  void Construct(std::shared_ptr<LevelShifter> levelChanger, std::shared_ptr<LevelNotifier> levelNotifier,
                 LevelTransitionSequence* levelTransitionSequence);

  // The level being played (empty before the first start): the one the level event hub names.
  [[nodiscard]] OperationsManager* CurrentOperations() const;

  // Zooms onto the patient, then starts the first level. Ignored while a flow runs or once a
  // level was started.
  void InitFirstLevel();
  // Brings the next patient in and starts it. Ignored while a flow runs, and before the current
  // level was completed.
  void NextLevel();

  // True while a zoom or a shift runs.
  [[nodiscard]] bool IsFlowRunning() const { return _flow.IsRunning(); }
  // True between a level's completion and the next level's start.
  [[nodiscard]] bool IsLevelComplete() const { return _levelComplete; }

  static void Describe(Engine::TypeBuilder<FlowManager>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Engine::FrameTask FirstLevelFlow(Engine::CancellationToken token);
  Engine::FrameTask HandleNextLevel(Engine::CancellationToken token);
  // Reads the next level's template (the one after the saved index) after PRELOAD_AFTER_FRAMES.
  void PreloadNextLevel();
  Engine::FrameTask PreloadAfterFrames();
  void HandleLevelComplete();
  void Refresh();
  void SetupLevelChanger();
  void LoadFirstLevel();
  [[nodiscard]] int SavedLevelIndex() const;

  float _durationTransition = 1;
  float _space = 100;
  std::shared_ptr<LevelShifter> _levelChanger;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  Engine::Ref<LevelTransitionSequence> _levelTransitionSequence;
  std::optional<Engine::CancellationTokenSource> _cancel;
  Engine::TaskHandle _flow;
  Engine::TaskHandle _preload;
  bool _started = false;
  bool _levelComplete = false;
};
