/*
 * A press closes the current window first and then replays the first LoopTutorial found; either
 * step is skipped when its object is missing.
 */
#include "game/flow/HowToPlayButton.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "game/flow/LoopTutorial.h"

void HowToPlayButton::OnButtonClick() {
  if (_windows) _windows->CloseCurrentWindow();
  if (LoopTutorial* tutorial = Engine::SceneManager::FindFirst<LoopTutorial>()) tutorial->Replay();
}

void HowToPlayButton::Describe(Engine::TypeBuilder<HowToPlayButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>();
  t.Inject(&HowToPlayButton::Construct);
}
