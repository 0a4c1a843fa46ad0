/*
 * Binds the label container as a single instance, so its users share one view list and one
 * renderer.
 */
#include "game/ui/WorldUIInstaller.h"

#include "engine/di/Container.h"
#include "engine/di/Instantiator.h"
#include "game/ui/WorldUIContainer.h"

namespace DarirUreDuvideder::WorldUI {

void WorldUIInstaller::InstallBindings(Engine::Di::Container& container) {
  container.Bind<WorldUIContainer>().AsSingle();
}

}  // namespace DarirUreDuvideder::WorldUI
