#pragma once
// Components of the first scenes: wait for the publisher SDK (Loading) or for the first frame
// (LoadNextSceneOnStart), then load the scene next in build order.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Loading : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<Loading>&) {}

 protected:
  void OnCreate() override;
};

class LoadNextSceneOnStart : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<LoadNextSceneOnStart>&) {}

 protected:
  void OnStart() override;
};
