#pragma once
// Fits a UI element to the screen's safe area (the part no notch, rounded corner or system bar
// covers): its anchors become the safe rectangle as fractions of the screen, so the element
// should hang straight under a full-screen canvas with zero SizeDelta and AnchoredPosition.
//
// It is applied on creation and again whenever the screen's size or its safe area changes (a
// phone rotated, a browser's bars moving): each frame compares them with what was applied last,
// which costs a few comparisons. A screen without area (a minimised window) has no fractions to
// give: the element is left as it is until the screen has an area again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <tuple>

class SafeArea : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::RectTransform>;

  // True once the anchors have been set from the safe area.
  [[nodiscard]] bool IsApplied() const { return _applied; }

  // What a fit was made for: the screen's size and its safe rectangle.
  struct Fit {
    int Width = 0, Height = 0;
    float X = 0, Y = 0, SafeWidth = 0, SafeHeight = 0;
    bool operator==(const Fit&) const = default;
  };

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // False, leaving the anchors alone, while the screen has no area.
  bool SetSafeArea();

  Engine::Ref<Engine::Ui::RectTransform> _rect;
  bool _applied = false;
  Fit _fit;
};
