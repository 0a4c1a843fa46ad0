/*
 * Shows a tutorial window the first time an operation of a listed kind starts, and records that
 * kind as done in the save. A start event opens the gate; the tutorial ends either when the gate's
 * per-frame update reports it or when an operation completes, and both ways go through MarkDone.
 * _openKind is the shared state: it is non-empty exactly while a tutorial is open.
 */
#include "game/flow/FirstTimeTutorials.h"

#include "engine/authoring/TypeRegistry.h"
#include "game/operations/Operation.h"
#include "game/save/GameSaver.h"

void FirstTimeTutorials::Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                                   std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windows) {
  _levelNotifier = std::move(levelNotifier);
  _windows = std::move(windows);
}

void FirstTimeTutorials::OnCreate() {
  if (!_levelNotifier) return;
  _levelNotifier->OnOperationStarted.Add(this, &FirstTimeTutorials::HandleOperationStarted);
  _levelNotifier->OnOperationCompleted.Add(this, &FirstTimeTutorials::HandleOperationCompleted);
}

void FirstTimeTutorials::OnDestroy() {
  if (!_levelNotifier) return;
  _levelNotifier->OnOperationStarted.Remove(this, &FirstTimeTutorials::HandleOperationStarted);
  _levelNotifier->OnOperationCompleted.Remove(this, &FirstTimeTutorials::HandleOperationCompleted);
}

void FirstTimeTutorials::HandleOperationStarted(Operation& operation) {
  // One tutorial at a time: an operation that starts while another's window is open gets none on
  // this start.
  if (!_openKind.empty()) return;
  const std::string kind(operation.KindName());
  for (const KindTutorial& tutorial : _tutorials) {
    if (tutorial.Kind != kind || !tutorial.Window || GameSaver::Of(GetRuntime()).IsTutorialDone(kind)) continue;
    _gate = DarirUreDuvideder::UserInterfaceManager::TutorialWindowGate();
    _gate.Open(GetRuntime(), _windows, tutorial.Window);
    // The kind is recorded only if the window did open; otherwise it stays undone and is tried
    // again at the next start. Either way the search ends with this entry.
    if (_gate.IsOpen()) {
      _openKind = kind;
      _reader = Engine::Ref<Operation>(&operation);
    }
    return;
  }
}

void FirstTimeTutorials::HandleOperationCompleted(Operation& operation) {
  (void)operation;
  // The completed operation is not compared with the reader: any completion closes the open
  // tutorial and marks it done.
  if (_openKind.empty()) return;
  _gate.Close(GetRuntime());
  MarkDone();
}

void FirstTimeTutorials::OnUpdate() {
  if (!_openKind.empty() && _gate.Update(GetRuntime())) MarkDone();
}

void FirstTimeTutorials::MarkDone() {
  // The time spent reading does not count against the operation's par.
  if (Operation* reader = _reader.Get()) reader->ExcludeFromRating(_gate.SecondsOpen());
  _reader = nullptr;
  // The kind must be saved before it is cleared, since clearing it is what lets the next tutorial
  // open.
  GameSaver::Of(GetRuntime()).MarkTutorialDone(_openKind);
  _openKind.clear();
}

void KindTutorial::Describe(Engine::TypeBuilder<KindTutorial>& t) {
  t.Field("Kind", &KindTutorial::Kind).Field("Window", &KindTutorial::Window);
}

void FirstTimeTutorials::Describe(Engine::TypeBuilder<FirstTimeTutorials>& t) {
  t.Field("_tutorials", &FirstTimeTutorials::_tutorials);
  t.Inject(&FirstTimeTutorials::Construct);
}
