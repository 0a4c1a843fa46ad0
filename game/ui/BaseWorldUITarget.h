#pragma once
// A world object that wants a screen label: it asks the scene's WorldUIContainer for a view made
// from its view template. With _initOnAwake (the default) that happens once, on creation;
// without it, at every activation, so such a target gains one more view each time it is
// activated (views of a deactivated target stay, hidden, until the target is destroyed).
//
// Derived targets override GetPosition to give the point the label follows (the object's own
// position by default) and may override Init to make their views some other way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>

namespace DarirUreDuvideder::WorldUI {

class BaseWorldUIView;
class WorldUIContainer;

class BaseWorldUITarget : public Engine::Component {
 public:
  void Construct(std::shared_ptr<WorldUIContainer> worldUIContainer);

  // Asks the container for a view of this target (nothing, with an error line, when the target
  // has no container or no view template).
  virtual void Init();
  // The world point the label follows.
  [[nodiscard]] virtual Engine::Vec3 GetPosition() const;

  void SetViewTemplate(BaseWorldUIView* viewTemplate);
  void SetInitOnAwake(bool initOnAwake) { _initOnAwake = initOnAwake; }

  static void Describe(auto& t) {
    t.Field("_initOnAwake", &BaseWorldUITarget::_initOnAwake)
        .Field("_viewTemplate", &BaseWorldUITarget::_viewTemplate)
        .Inject(&BaseWorldUITarget::Construct);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  bool _initOnAwake = true;
  Engine::Ref<BaseWorldUIView> _viewTemplate;
  std::shared_ptr<WorldUIContainer> _worldUIContainer;
};

}  // namespace DarirUreDuvideder::WorldUI
