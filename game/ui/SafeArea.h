#pragma once
// Fits a UI element to the screen's safe area (the part no notch, rounded corner or system bar
// covers): its anchors become the safe rectangle as fractions of the screen, so the element
// should hang straight under a full-screen canvas with zero SizeDelta and AnchoredPosition.
//
// It is applied once, on creation; later changes of the safe area are not followed. A screen
// without area (a minimised window) has no fractions to give: the element is left as it is and
// the fit is tried again every frame until the screen has an area, then never again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <tuple>

class SafeArea : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::RectTransform>;

  // True once the anchors have been set from the safe area.
  [[nodiscard]] bool IsApplied() const { return _applied; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // False, leaving the anchors alone, while the screen has no area.
  bool SetSafeArea();

  Engine::Ref<Engine::Ui::RectTransform> _rect;
  bool _applied = false;
};
