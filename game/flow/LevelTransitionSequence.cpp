/*
 * Switches the operation camera's object on or off and waits out the zoom time; ZoomIn and ZoomOut
 * share one routine.
 */
#include "game/flow/LevelTransitionSequence.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"

void LevelTransitionSequence::OnStart() {
  // The game starts on the overview.
  if (Engine::VirtualCamera* camera = _operationCamera.Get()) camera->Owner().SetActive(false);
}

Engine::Task<void> LevelTransitionSequence::ZoomIn(Engine::CancellationToken token) {
  return Zoom(true, std::move(token));
}

Engine::Task<void> LevelTransitionSequence::ZoomOut(Engine::CancellationToken token) {
  return Zoom(false, std::move(token));
}

// The camera switches before the wait, so cancelling the wait does not switch it back. With no
// camera the wait still runs.
Engine::Task<void> LevelTransitionSequence::Zoom(bool in, Engine::CancellationToken token) {
  if (Engine::VirtualCamera* camera = _operationCamera.Get()) camera->Owner().SetActive(in);
  co_await Engine::Wait::Seconds(_zoomDuration, token);
}
