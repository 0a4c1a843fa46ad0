#pragma once
// A screen label of a world object (see WorldUIContainer.h). It is shown while its target exists
// and is active in the hierarchy, and is deleted once its target is gone. Derived views override
// the parameterless Init to fill themselves in from their target (write `using
// BaseWorldUIView::Init;` to keep Init(target) visible beside an override).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <tuple>

namespace DarirUreDuvideder::WorldUI {

class BaseWorldUITarget;

class BaseWorldUIView : public Engine::Component {
 public:
  // The label is placed through its RectTransform.
  using Requires = std::tuple<Engine::Ui::RectTransform>;

  // Stores the target, then calls Init().
  void Init(BaseWorldUITarget& target);
  // Set-up once the target is known; nothing by default.
  virtual void Init() {}
  // True while the target exists and its object is active in the hierarchy.
  [[nodiscard]] virtual bool IsEnabled() const;
  // True once the target has been destroyed (or was never given).
  [[nodiscard]] virtual bool IsDeleted() const;

  // The target, or null once it is gone.
  [[nodiscard]] BaseWorldUITarget* Target() const { return _target.Get(); }

  static void Describe(auto& t) { t.Field("_target", &BaseWorldUIView::_target); }

 private:
  Engine::Ref<BaseWorldUITarget> _target;
};

}  // namespace DarirUreDuvideder::WorldUI
