#pragma once
// Horizontal and vertical layout groups: they place their active child elements in a row (left
// to right) or a column (top to bottom), each child keeping its own size, with Spacing between
// them, inside the group's rectangle less Padding, and the whole block aligned by ChildAlignment.
// Children are re-anchored to the group's bottom-left corner and get their AnchoredPosition from
// the group.
//
// The layout is applied by UiSystem every time it walks the canvas (before hit tests and before
// drawing), so adding, removing, resizing or (de)activating a child shows up without a call.
// ForceRebuild applies it at once for code that reads child positions right after a change.

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <tuple>

namespace Engine::Ui {

struct LayoutPadding {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;
  static void Describe(auto& t) {
    t.Field("Left", &LayoutPadding::Left)
        .Field("Right", &LayoutPadding::Right)
        .Field("Top", &LayoutPadding::Top)
        .Field("Bottom", &LayoutPadding::Bottom);
  }
};

class LayoutGroup : public Component {
 public:
  using Requires = std::tuple<RectTransform>;

  LayoutPadding Padding;
  float Spacing = 0;
  TextAlign ChildAlignment = TextAlign::UpperLeft;

  // Places the children inside `ownRect`, the group's rectangle in its own space.
  void ApplyLayout(const UiRect& ownRect);
  // Applies this group and every group below `root` at once, top-down.
  static void ForceRebuild(RectTransform& root);

 protected:
  explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}

 private:
  bool _horizontal;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
  static void Describe(auto& t) {
    t.Field("Padding", &HorizontalLayoutGroup::Padding)
        .Field("Spacing", &HorizontalLayoutGroup::Spacing)
        .Field("ChildAlignment", &HorizontalLayoutGroup::ChildAlignment);
  }
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
  static void Describe(auto& t) {
    t.Field("Padding", &VerticalLayoutGroup::Padding)
        .Field("Spacing", &VerticalLayoutGroup::Spacing)
        .Field("ChildAlignment", &VerticalLayoutGroup::ChildAlignment);
  }
};

}  // namespace Engine::Ui
