/*
 * Looks the button up once at creation, then adds and removes its click reaction with each
 * activation and deactivation.
 */
#include "game/ui/AbstractButton.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void AbstractButton::OnCreate() {
  _btn = GetComponent<Engine::Ui::Button>();
  // The log names this base, not the concrete class, so the object's name tells which button is
  // meant.
  if (!_btn)
    Engine::Log::Error("{} on '{}' has no Button beside it; it will not react", "AbstractButton", Owner().Name());
}

void AbstractButton::OnActivate() {
  // Through the virtual slot, so the concrete button's reaction runs.
  if (Engine::Ui::Button* button = _btn.Get()) button->OnClick.Add(this, &AbstractButton::OnButtonClick);
}

void AbstractButton::OnDeactivate() {
  if (Engine::Ui::Button* button = _btn.Get()) button->OnClick.Remove(this, &AbstractButton::OnButtonClick);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
