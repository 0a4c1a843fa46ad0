// Authored types of the UI control bases, the settings switches, and the sound and haptic feedback.
#include "engine/core/TypeRegistry.h"
#include "game/ui/AbstractButton.h"
#include "game/ui/AbstractSlider.h"
#include "game/ui/AbstractText.h"
#include "game/ui/AbstractToggle.h"

void RegisterControlTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::UserInterfaceManager;
  registry.Register<AbstractButton>("AbstractButton");
  registry.Register<AbstractSlider>("AbstractSlider");
  registry.Register<AbstractToggle>("AbstractToggle");
  registry.Register<AbstractText>("AbstractText");
}
