#pragma once
// Components of the first scenes: wait for the publisher SDK (Loading) or for the first frame
// (LoadNextSceneOnStart), then load the scene next in build order.

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/sdk/Publisher.h"

#include <memory>

class Loading : public Engine::Component {
 public:
  void Construct(std::shared_ptr<Engine::Sdk::Publisher> publisher);
  static void Describe(Engine::TypeBuilder<Loading>& t) { t.Inject(&Loading::Construct); }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<Engine::Sdk::Publisher> _publisher;
};

class LoadNextSceneOnStart : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<LoadNextSceneOnStart>&) {}

 protected:
  void OnStart() override;
};
