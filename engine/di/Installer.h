#pragma once
// Installers: the code that makes a container's bindings.
//
//   Installer            a plain installer (code; tests; the executable's project installers)
//   ComponentInstaller   a component on a scene's context object, with authored fields
//   AssetInstaller       a data asset with authored fields, listed by the scene context
//
// InstallBindings runs once, when the container is being built and before it starts: it binds,
// and must not resolve (the container is not complete yet).

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace Engine::Di {

class Container;

class Installer {
 public:
  virtual ~Installer() = default;
  virtual void InstallBindings(Container& container) = 0;
};

class ComponentInstaller : public Component, public Installer {};

class AssetInstaller : public Asset, public Installer {};

}  // namespace Engine::Di
