#pragma once
// Base of a component that reacts to the toggle on its own scene object (see AbstractButton.h).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

#include <tuple>

namespace DarirUreDuvideder::UserInterfaceManager {

class AbstractToggle : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::Toggle>;

  static void Describe(Engine::TypeBuilder<AbstractToggle>&) {}

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  virtual void OnValueChanged(bool value) = 0;

  Engine::Ref<Engine::Ui::Toggle> _toggle;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
