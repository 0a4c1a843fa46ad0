#pragma once
// Binds the scene's single WorldUIContainer. A data asset: list it among the scene context's
// asset installers (assets/installers/WorldUIInstaller.json).

#include "engine/di/Installer.h"

namespace DarirUreDuvideder::WorldUI {

class WorldUIInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
};

}  // namespace DarirUreDuvideder::WorldUI
