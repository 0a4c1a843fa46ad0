/*
 * Takes the campaign from a saved index to a treated patient and on to the next one. Creation
 * hands the authored slide settings to the shifter and makes the first patient; InitFirstLevel and
 * NextLevel then each run one task, a zoom or a slide, and both end in Refresh, which starts the
 * level. Completion records the result in the save, which moves the saved index on, and opens the
 * way for NextLevel. Preloading runs as a separate task beside these.
 */
#include "game/flow/FlowManager.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Publisher.h"
#include "game/flow/AnalyticsEventSender.h"
#include "game/save/GameSaver.h"
#include "game/ui/GameTrace.h"

void FlowManager::Construct(std::shared_ptr<LevelShifter> levelChanger, std::shared_ptr<LevelNotifier> levelNotifier,
                            LevelTransitionSequence* levelTransitionSequence) {
  _levelChanger = std::move(levelChanger);
  _levelNotifier = std::move(levelNotifier);
  _levelTransitionSequence = levelTransitionSequence;
}

OperationsManager* FlowManager::CurrentOperations() const {
  return _levelNotifier ? _levelNotifier->Manager() : nullptr;
}

void FlowManager::OnCreate() {
  if (!_levelChanger || !_levelNotifier) {
    Engine::Log::Error("FlowManager '{}': not injected; the game scene needs the services installer", Name());
    return;
  }
  SetupLevelChanger();
  _levelNotifier->OnLevelComplete.Add(this, &FlowManager::HandleLevelComplete);
  LoadFirstLevel();
}

void FlowManager::OnDestroy() {
  if (_cancel) _cancel->Cancel();
  if (_levelNotifier) _levelNotifier->OnLevelComplete.Remove(this, &FlowManager::HandleLevelComplete);
}

void FlowManager::SetupLevelChanger() {
  _levelChanger->SetSpace(_space);
  _levelChanger->SetDurationTransition(_durationTransition);
}

void FlowManager::LoadFirstLevel() {
  _levelChanger->InitFirstLevel(SavedLevelIndex());
}

void FlowManager::OnStart() {
  if (_levelChanger && !_preload.IsRunning()) PreloadNextLevel();
}

void FlowManager::PreloadNextLevel() {
  _preload.Stop();
  _preload = Engine::StartTask(*this, PreloadAfterFrames(), "FlowManager.PreloadNextLevel");
}

Engine::FrameTask FlowManager::PreloadAfterFrames() {
  for (int frame = 0; frame < PRELOAD_AFTER_FRAMES; ++frame) co_await Engine::Wait::NextFrame();
  // The index is read after the wait, so it is the one saved by then: with index 4 on the table,
  // template 5 is read.
  if (_levelChanger) _levelChanger->PreloadLevel(SavedLevelIndex() + 1);
}

int FlowManager::SavedLevelIndex() const {
  return GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex;
}

void FlowManager::InitFirstLevel() {
  if (_started || IsFlowRunning() || !_levelChanger) return;
  // Set before the zoom and not cleared again, so a later press is ignored even once the flow has
  // ended.
  _started = true;
  // Each flow gets a new source; the IsFlowRunning check above keeps this from replacing one that
  // a running flow still uses.
  _cancel.emplace();
  _flow = Engine::StartTask(*this, FirstLevelFlow(_cancel->Token()), "FlowManager.InitFirstLevel");
}

Engine::FrameTask FlowManager::FirstLevelFlow(Engine::CancellationToken token) {
  if (LevelTransitionSequence* sequence = _levelTransitionSequence.Get()) co_await sequence->ZoomIn(token);
  Refresh();
}

void FlowManager::NextLevel() {
  if (!_levelComplete || IsFlowRunning() || !_levelChanger) return;
  _cancel.emplace();
  _flow = Engine::StartTask(*this, HandleNextLevel(_cancel->Token()), "FlowManager.NextLevel");
}

Engine::FrameTask FlowManager::HandleNextLevel(Engine::CancellationToken token) {
  // Completion has already moved the saved index on, so it names the next patient; ConvertToLevel
  // wraps it into the list.
  _levelChanger->LoadLevel(_levelChanger->ConvertToLevel(SavedLevelIndex()));
  co_await _levelChanger->ProceedToNextLevel(token);
  Refresh();
}

void FlowManager::HandleLevelComplete() {
  _levelComplete = true;
  // The save keeps the patient's best stars and, after the list's last patient, starts a round.
  const OperationsManager* level = CurrentOperations();
  // Without a level the rating counts as 1.0, the same fallback LevelReward uses, so the saved
  // stars match the ones paid for.
  const int stars = OperationsManager::StarsFor(level != nullptr ? level->MeanRating() : 1.0f);
  const int number =
      GameSaver::Of(GetRuntime())
          .CompleteLevel(_levelChanger->ConvertToLevel(SavedLevelIndex()), stars, _levelChanger->LevelCount());
  AnalyticsEventSender::LevelCompleted(GetRuntime().Service<Engine::Sdk::Analytics>(), number);
  GetRuntime().Service<Engine::Sdk::Publisher>().LevelCompleted(Engine::Sdk::LevelType::Regular, number, std::nullopt,
                                                                "");
}

void FlowManager::Refresh() {
  OperationsManager* level = _levelChanger->CurrentLevel.Get();
  // Set before OnLevelStart is raised, because LevelReward reads Manager() in that event to
  // tighten the pars. A null level is set too, which leaves CurrentOperations empty.
  _levelNotifier->SetManager(level);
  if (level == nullptr) {
    Engine::Log::Error("FlowManager '{}': there is no level to start", Name());
    return;
  }
  _levelComplete = false;
  // With 10 templates and a saved index of 12, number is 13 while ConvertToLevel(12) + 1 gives 3,
  // so the log line below is written.
  const int number = SavedLevelIndex() + 1;
  // Past its last level the campaign starts over; the level numbers go on counting.
  if (const int played = _levelChanger->ConvertToLevel(number - 1) + 1; played != number)
    Engine::Log::Info("FlowManager: level {} is the campaign's level {} again", number, played);
  GetRuntime().Service<GameTrace>().SetLevel(number);
  AnalyticsEventSender::LevelStarted(GetRuntime().Service<Engine::Sdk::Analytics>(), number);
  GetRuntime().Service<Engine::Sdk::Publisher>().LevelStarted(Engine::Sdk::LevelType::Regular, number, std::nullopt,
                                                              "");
  // Initialized first, so that stage 0 has started by the time the OnLevelStart listeners run.
  level->InitLevel();
  _levelNotifier->OnLevelStart.Raise();
  if (!_preload.IsRunning()) PreloadNextLevel();
}

void FlowManager::Describe(Engine::TypeBuilder<FlowManager>& t) {
  t.Field("_durationTransition", &FlowManager::_durationTransition).Field("_space", &FlowManager::_space);
  t.Inject(&FlowManager::Construct);
}
