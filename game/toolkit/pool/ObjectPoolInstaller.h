#pragma once
// Binds the scene's object pool: IObjectPool as one ObjectPoolController. A data asset listed in
// the scene context's `_assetInstallers` (assets/toolkit/ObjectPoolInstaller.json).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/di/Installer.h"

namespace DarirUreDuvideder::ObjectPool {

class ObjectPoolInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;

  static void Describe(Engine::TypeBuilder<ObjectPoolInstaller>& t);
};

}  // namespace DarirUreDuvideder::ObjectPool
