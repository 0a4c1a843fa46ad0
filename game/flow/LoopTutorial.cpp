/*
 * Runs the tutorial as a small state machine whose step is worked out from the game's state rather
 * than advanced by calls. Level and operation events keep _operationRunning up to date and begin
 * or finish the run. While it runs, each update picks the step from that flag and the lit button,
 * and Show applies it when it differs from the last. The hand is then placed anew every frame,
 * with its motion timed from _stepSince.
 */
#include "game/flow/LoopTutorial.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/save/GameSaver.h"
#include "game/targets/OperationTargetHandler.h"
#include "game/targets/TargetButton.h"
#include "game/ui/GameTrace.h"

#include <cmath>

namespace {

// One drag of the hand from piece to twin takes this long, then it rests at the twin a moment.
constexpr double DRAG_SECONDS = 1.0;
constexpr double REST_SECONDS = 0.4;

// Centre in screen pixels, the space SetScreenPosition takes; an object without a RectTransform
// counts as the origin.
Engine::Vec2 CentreOf(const Engine::Component& c) {
  const auto* rect = c.GetComponent<Engine::Ui::RectTransform>();
  if (rect == nullptr) return Engine::Vec2(0);
  const Engine::PixelRect r = rect->ScreenRect();
  return {r.X + r.W * 0.5f, r.Y + r.H * 0.5f};
}

}  // namespace

void LoopTutorial::Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                             std::shared_ptr<OperationTargetHandler> targetHandler) {
  _levelNotifier = std::move(levelNotifier);
  _targetHandler = std::move(targetHandler);
}

void LoopTutorial::OnCreate() {
  if (_levelNotifier) {
    _levelNotifier->OnLevelStart.Add(this, &LoopTutorial::HandleLevelStart);
    _levelNotifier->OnOperationStarted.Add(this, &LoopTutorial::HandleOperationStarted);
    _levelNotifier->OnOperationCompleted.Add(this, &LoopTutorial::HandleOperationCompleted);
  }
  // Hides the caption and the hand until a run begins, however the scene was authored.
  Show(Step::None);
}

void LoopTutorial::OnDestroy() {
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelStart.Remove(this, &LoopTutorial::HandleLevelStart);
  _levelNotifier->OnOperationStarted.Remove(this, &LoopTutorial::HandleOperationStarted);
  _levelNotifier->OnOperationCompleted.Remove(this, &LoopTutorial::HandleOperationCompleted);
}

void LoopTutorial::HandleLevelStart() {
  // Cleared even when a run goes on, or an operation cut off by the new level would hold the
  // tutorial at Stroke.
  _operationRunning = false;
  if (_running) return;
  if (GetRuntime().Service<GameTrace>().Level() == 1 && !GameSaver::Of(GetRuntime()).IsTutorialDone(NAME)) Begin();
}

void LoopTutorial::HandleOperationStarted(Operation& operation) {
  (void)operation;
  _operationRunning = true;
}

void LoopTutorial::HandleOperationCompleted(Operation& operation) {
  (void)operation;
  // _step still reads Stroke after this, because it is worked out again only in OnUpdate; the
  // check below depends on that.
  _operationRunning = false;
  // The stroke was made: the loop has been played through once.
  if (_running && _step == Step::Stroke) Finish();
}

// Skips the first-level condition, so it works on any level. A run in progress carries on, and its
// Finish sets the done mark again.
void LoopTutorial::Replay() {
  GameSaver::Of(GetRuntime()).ForgetTutorial(NAME);
  if (!_running) Begin();
}

// No step is shown here. _step is None outside a run, so the next update sees a change, stamps
// _stepSince and shows the right step.
void LoopTutorial::Begin() {
  _running = true;
  _begunAt = GetRuntime().GetClock().Time;
  GetRuntime().Service<GameTrace>().TutorialBegin(NAME);
}

void LoopTutorial::Finish() {
  _running = false;
  Show(Step::None);
  GameSaver::Of(GetRuntime()).MarkTutorialDone(NAME);
  GetRuntime().Service<GameTrace>().TutorialComplete(NAME, GetRuntime().GetClock().Time - _begunAt);
}

// A running operation outranks a lit button, and a lit button outranks merging, so the most
// advanced state on screen decides the step.
void LoopTutorial::OnUpdate() {
  if (!_running) return;
  // The step is read from the screen every frame, so the tutorial follows the player whatever
  // order things happen in.
  const Step step = _operationRunning ? Step::Stroke : LitButton() != nullptr ? Step::Button : Step::Merge;
  if (step != _step) {
    // Restarts the hand's motion, so each step opens at the beginning of its drag or tap.
    _stepSince = GetRuntime().GetClock().Time;
    Show(step);
  }
  if (_step == Step::Merge) PlaceHandOnMerge();
  if (_step == Step::Button) PlaceHandOnButton();
}

void LoopTutorial::Show(Step step) {
  _step = step;
  const char* caption = step == Step::Merge    ? "Drag a piece onto its twin"
                        : step == Step::Button ? "Tap the glowing button"
                        : step == Step::Stroke ? "Swipe along the line"
                                               : "";
  if (Engine::Ui::Text* text = _captionText.Get()) text->SetText(caption);
  if (Engine::SceneObject* label = _caption.Get()) label->SetActive(step != Step::None);
  // The stroke has the operation's own hint hand; this one would cover it.
  if (Engine::Ui::RectTransform* hand = _hand.Get())
    hand->Owner().SetActive(step == Step::Merge || step == Step::Button);
}

void LoopTutorial::PlaceHandOnMerge() {
  Engine::Ui::RectTransform* hand = _hand.Get();
  InventoryManager* inventory = _inventory.Get();
  if (hand == nullptr || inventory == nullptr) return;
  const auto pair = inventory->MergeablePair();
  _from = pair.first;
  _to = pair.second;
  // With no pair to merge, or while a slot is chosen, the hand hides but the step stays Merge, so
  // the caption remains.
  const bool show = _to && inventory->ChosenSlot() == nullptr;
  hand->Owner().SetActive(show);
  if (!show) return;
  const double cycle = DRAG_SECONDS + REST_SECONDS;
  // One cycle lasts 1.4 seconds and t is counted in drags: 0.5 s in gives t = 0.5 and s = 0.5,
  // halfway; 1.2 s in gives t = 1.2, past the drag, so s holds at 1 on the twin.
  const double t = std::fmod(GetRuntime().GetClock().Time - _stepSince, cycle) / DRAG_SECONDS;
  const float s = static_cast<float>(t >= 1 ? 1.0 : t * t * (3 - 2 * t));  // eased, then resting
  const Engine::Vec2 from = CentreOf(*_from.Get());
  const Engine::Vec2 to = CentreOf(*_to.Get());
  hand->SetScreenPosition(from + (to - from) * s);
}

void LoopTutorial::PlaceHandOnButton() {
  Engine::Ui::RectTransform* hand = _hand.Get();
  TargetButton* button = LitButton();
  // Stored before the early return, so HandButton reports null once no button is lit.
  _button = button;
  if (hand == nullptr || button == nullptr) return;
  // A tap: the fingertip dips onto the button's lower edge and lifts, twice a second (the button's
  // canvas is drawn over this one, so the tip stays at its edge to be seen).
  const double phase = std::fmod(GetRuntime().GetClock().Time - _stepSince, 0.5) / 0.5;
  // The sine runs through half a wave per tap, so the lift goes from 0 to 24 scaled units at 0.25
  // s and back to 0.
  const float lift = static_cast<float>(std::abs(std::sin(phase * 3.14159265))) * 24.0f * hand->ScaleFactor();
  const auto* rect = button->GetComponent<Engine::Ui::RectTransform>();
  // Slightly less than half the height, so the tip lands just inside the edge: on a button 100
  // pixels high it touches 42 below the centre, where the edge is at 50.
  const float edge = rect != nullptr ? rect->ScreenRect().H * 0.42f : 0.0f;
  hand->SetScreenPosition(CentreOf(*button) - Engine::Vec2(0, edge + lift));
}

TargetButton* LoopTutorial::LitButton() const {
  return _targetHandler ? _targetHandler->LitButton() : nullptr;
}

void LoopTutorial::Describe(Engine::TypeBuilder<LoopTutorial>& t) {
  t.Field("_inventory", &LoopTutorial::_inventory)
      .Field("_hand", &LoopTutorial::_hand)
      .Field("_caption", &LoopTutorial::_caption)
      .Field("_captionText", &LoopTutorial::_captionText);
  t.Inject(&LoopTutorial::Construct);
}
