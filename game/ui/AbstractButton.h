#pragma once
// Control bases: a game component that reacts to the standard UI control on its own scene object.
// Each base finds its control once, on creation, and keeps its reaction subscribed exactly while
// it is active, so a concrete button only writes OnButtonClick and reacts only while its object is
// active. Subclasses that extend a hook call the base hook first.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <tuple>

namespace DarirUreDuvideder::UserInterfaceManager {

class AbstractButton : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::Button>;

  static void Describe(Engine::TypeBuilder<AbstractButton>&) {}

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  virtual void OnButtonClick() = 0;

  Engine::Ref<Engine::Ui::Button> _btn;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
