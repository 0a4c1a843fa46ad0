#pragma once
// Base of a component that reacts to the slider on its own scene object (see AbstractButton.h).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

#include <tuple>

namespace DarirUreDuvideder::UserInterfaceManager {

class AbstractSlider : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::Slider>;

  static void Describe(Engine::TypeBuilder<AbstractSlider>&) {}

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  virtual void OnValueChanged(float value) = 0;

  Engine::Ref<Engine::Ui::Slider> _slider;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
