#pragma once
// Base of a component that writes into the text label on its own scene object. Not abstract: it
// can stand alone as a handle to the label.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <tuple>

namespace DarirUreDuvideder::UserInterfaceManager {

class AbstractText : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::Text>;

  static void Describe(Engine::TypeBuilder<AbstractText>&) {}

 protected:
  void OnCreate() override;

  Engine::Ref<Engine::Ui::Text> _text;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
