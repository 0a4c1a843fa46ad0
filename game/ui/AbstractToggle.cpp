/*
 * Ties a subclass's reaction to the toggle beside it for as long as the component is active.
 */
#include "game/ui/AbstractToggle.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void AbstractToggle::OnCreate() {
  _toggle = GetComponent<Engine::Ui::Toggle>();
  if (!_toggle)
    Engine::Log::Error("{} on '{}' has no Toggle beside it; it will not react", "AbstractToggle", Owner().Name());
}

void AbstractToggle::OnActivate() {
  if (Engine::Ui::Toggle* toggle = _toggle.Get()) toggle->OnValueChanged.Add(this, &AbstractToggle::OnValueChanged);
}

void AbstractToggle::OnDeactivate() {
  // Names the same object and method as the Add in OnActivate, so that the subscription made there
  // is the one taken off.
  if (Engine::Ui::Toggle* toggle = _toggle.Get()) toggle->OnValueChanged.Remove(this, &AbstractToggle::OnValueChanged);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
