/*
 * Adds the idle hint to a swipe by extending the base steps: the pointer, completion and logic
 * overrides call SwipeOperation first and then inform the hint.
 */
#include "game/operations/stroke/HintedSwipeOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

HintedSwipeOperation::HintedSwipeOperation() {
  // The hand's place comes from PathPoint, the swipe's own path.
  _hint.Sweep([this](float t) { return PathPoint(t); });
}

void HintedSwipeOperation::OnCreate() {
  SwipeOperation::OnCreate();
  if (Engine::Animation* anim = Anim.Get()) anim->Owner().SetActive(false);
}

void HintedSwipeOperation::StartOperation() {
  if (_hint.Hand() == nullptr) Engine::Log::Error("Operation '{}' has no hint hand", Name());
  // Switched on before the base start, so that call already finds the object active.
  if (Engine::Animation* anim = Anim.Get()) anim->Owner().SetActive(true);
  SwipeOperation::StartOperation();
}

void HintedSwipeOperation::CompleteOperation() {
  SwipeOperation::CompleteOperation();
  _hint.Touch();
}

void HintedSwipeOperation::OnPointerDown() {
  SwipeOperation::OnPointerDown();
  _hint.Touch();
}

void HintedSwipeOperation::OnPointerUp() {
  SwipeOperation::OnPointerUp();
  _hint.Touch();
}

void HintedSwipeOperation::DoLogic() {
  SwipeOperation::DoLogic();
  _hint.Update();
}
