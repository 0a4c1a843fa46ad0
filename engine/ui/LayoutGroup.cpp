/*
 * Places child rectangles in a row or column by measuring them all first, then walking a cursor
 * along the main axis. Both passes go through the same child filter, so the measured total matches
 * what is placed. ForceRebuild runs this down a whole subtree, parents before children, because a
 * child's frame depends on what its parent's group has just written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"

#include <functional>

namespace Engine::Ui {

namespace {

// 0 = start (left / bottom), 0.5 = middle, 1 = end (right / top).
float HorizontalFraction(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
      return 0;
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
      return 0.5f;
    default:
      return 1;
  }
}
float VerticalFraction(TextAlign a) {
  switch (a) {
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight:
      return 0;
    case TextAlign::MiddleLeft:
    case TextAlign::MiddleCenter:
    case TextAlign::MiddleRight:
      return 0.5f;
    default:
      return 1;
  }
}

template <class Fn>
void ForEachLaidOutChild(const SceneObject& owner, Fn&& fn) {
  for (std::size_t i = 0; i < owner.ChildCount(); ++i) {
    SceneObject& child = owner.GetChild(i);
    if (child.IsDestroyed() || !child.ActiveSelf()) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) fn(*rect);
  }
}

}  // namespace

void LayoutGroup::ApplyLayout(const UiRect& ownRect) {
  RectFrame own;
  own.Rect = ownRect;
  int axis = _horizontal ? 0 : 1;
  int cross = 1 - axis;
  float total = 0;
  int count = 0;
  ForEachLaidOutChild(Owner(), [&](RectTransform& child) {
    total += child.ChildFrame(own).Rect.Size[axis];
    ++count;
  });
  if (count == 0) return;
  // Spacing goes between children only, so three children add two gaps.
  total += Spacing * static_cast<float>(count - 1);

  Vec2 contentMin{ownRect.Min.x + Padding.Left, ownRect.Min.y + Padding.Bottom};
  Vec2 contentSize{ownRect.Size.x - Padding.Left - Padding.Right, ownRect.Size.y - Padding.Top - Padding.Bottom};
  Vec2 align{HorizontalFraction(ChildAlignment), VerticalFraction(ChildAlignment)};
  // Rows run towards +x, columns from the top towards -y.
  float slack = contentSize[axis] - total;
  // Slack is not clamped: when the children overflow, it is negative and alignment decides which
  // side they spill over. In a column 100 high with 60 of children and no padding, upper alignment
  // starts the cursor at the top, while lower starts it 40 below, so the last child ends on the
  // bottom edge.
  float cursor = _horizontal ? contentMin.x + slack * align.x : contentMin.y + contentSize.y - slack * (1 - align.y);

  ForEachLaidOutChild(Owner(), [&](RectTransform& child) {
    Vec2 size = child.ChildFrame(own).Rect.Size;
    Vec2 min;
    if (_horizontal) {
      min[axis] = cursor;
      cursor += size[axis] + Spacing;
    } else {
      // A column's cursor marks the child's top edge, so the height comes off before the minimum
      // is stored.
      cursor -= size[axis];
      min[axis] = cursor;
      cursor -= Spacing;
    }
    min[cross] = contentMin[cross] + (contentSize[cross] - size[cross]) * align[cross];
    // Anchored to the group's bottom-left corner, so the anchored position is relative to it.
    child.SetAnchors({0, 0}, {0, 0});
    // The size was measured under the old anchors; with both anchors on one point, the size delta
    // alone has to carry it.
    child.SetSizeDelta(size);
    // The position is that of the pivot: a child 40 wide starting 20 from the group's left edge
    // with pivot 0.5 gets x = 40.
    child.SetAnchoredPosition(min - ownRect.Min + size * child.Pivot());
  });
}

void LayoutGroup::ForceRebuild(RectTransform& root) {
  std::function<void(RectTransform&, const RectFrame&)> visit = [&](RectTransform& rect, const RectFrame& frame) {
    SceneObject& o = rect.Owner();
    if (auto* group = o.GetComponent<LayoutGroup>(); group != nullptr && group->IsActiveAndEnabled())
      group->ApplyLayout(frame.Rect);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
      SceneObject& child = o.GetChild(i);
      if (child.IsDestroyed() || !child.ActiveInHierarchy()) continue;
      // ChildFrame is read after ApplyLayout above, so nested groups see the new position and
      // size. Children without a RectTransform end the descent.
      if (auto* childRect = child.GetComponent<RectTransform>()) visit(*childRect, childRect->ChildFrame(frame));
    }
  };
  visit(root, root.ComputeFrame());
}

}  // namespace Engine::Ui
