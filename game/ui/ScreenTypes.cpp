// Authored types of screen adaptation and world labels.
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Container.h"
#include "game/ui/BaseWorldUITarget.h"
#include "game/ui/BaseWorldUIView.h"
#include "game/ui/EnvironmentResizer.h"
#include "game/ui/SafeArea.h"
#include "game/ui/ScreenFit.h"
#include "game/ui/ScreenSize.h"
#include "game/ui/TextEffect.h"
#include "game/ui/WorldUIContainer.h"
#include "game/ui/WorldUIInstaller.h"
#include "game/ui/WorldUIRenderer.h"

// Gives the registry each type under the name authored data uses for it. The names are separate
// strings, so renaming a class leaves authored data readable, while changing a string does not.
void RegisterScreenTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::WorldUI;
  registry.Register<SafeArea>("SafeArea");
  // A plain struct rather than a component; it is registered because the entries of
  // EnvironmentResizer's screenSizes list are of this type.
  registry.Register<ScreenSize>("ScreenSize");
  registry.Register<EnvironmentResizer>("EnvironmentResizer");
  registry.Register<CameraAspectFit>("CameraAspectFit");
  registry.Register<CanvasAspectMatch>("CanvasAspectMatch");
  registry.Register<BaseWorldUITarget>("BaseWorldUITarget");
  registry.Register<BaseWorldUIView>("BaseWorldUIView");
  registry.Register<WorldUIRenderer>("WorldUIRenderer");
  registry.Register<WorldUIInstaller>("WorldUIInstaller").Base<Engine::Di::AssetInstaller>();
  registry.Register<TextEffect>("TextEffect");
}
