/*
 * Finds the slider at creation and listens to its value only between activation and deactivation.
 */
#include "game/ui/AbstractSlider.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void AbstractSlider::OnCreate() {
  _slider = GetComponent<Engine::Ui::Slider>();
  if (!_slider)
    Engine::Log::Error("{} on '{}' has no Slider beside it; it will not react", "AbstractSlider", Owner().Name());
}

void AbstractSlider::OnActivate() {
  // Without a slider this does nothing. The pointer goes through the virtual slot, so the
  // subclass's override receives the value.
  if (Engine::Ui::Slider* slider = _slider.Get()) slider->OnValueChanged.Add(this, &AbstractSlider::OnValueChanged);
}

void AbstractSlider::OnDeactivate() {
  if (Engine::Ui::Slider* slider = _slider.Get()) slider->OnValueChanged.Remove(this, &AbstractSlider::OnValueChanged);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
