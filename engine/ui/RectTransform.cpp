/*
 * Turns anchors, pivot, anchored position and size delta into rectangles by composing frames along
 * the parent chain. ComputeFrame recurses through ParentRect until it meets a root canvas or runs
 * out of parents, and ChildFrame applies the layout formula at each step on the way back. SetSize
 * and SetScreenPosition solve parts of that formula backwards for the field to store, so a change
 * in ChildFrame has to be mirrored in both.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine::Ui {

namespace {

bool CheckFinite(Vec2 value, const char* what) {
  if (Math::IsFinite(value)) return true;
  Log::Error("RectTransform.{}: rejected non-finite value ({}, {})", what, value.x, value.y);
  return false;
}

}  // namespace

UiRect RectFrame::CanvasRect() const {
  Vec2 a = ToCanvas(Rect.Min);
  Vec2 b = ToCanvas(Rect.Max());
  // A negative scale swaps the corners: local x from 0 to 10 at scale -1 and offset 0 maps to 0
  // and -10, which becomes Min -10 with Size 10.
  Vec2 lo = glm::min(a, b);
  return {lo, glm::max(a, b) - lo};
}

void RectTransform::SetAnchorMin(Vec2 value) {
  if (CheckFinite(value, "SetAnchorMin")) _anchorMin = value;
}
void RectTransform::SetAnchorMax(Vec2 value) {
  if (CheckFinite(value, "SetAnchorMax")) _anchorMax = value;
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Both values are checked before either is stored, so a bad max cannot leave a new min paired
  // with the old max.
  if (!CheckFinite(min, "SetAnchors") || !CheckFinite(max, "SetAnchors")) return;
  _anchorMin = min;
  _anchorMax = max;
}
void RectTransform::SetPivot(Vec2 value) {
  if (CheckFinite(value, "SetPivot")) _pivot = value;
}
void RectTransform::SetAnchoredPosition(Vec2 value) {
  if (CheckFinite(value, "SetAnchoredPosition")) _anchoredPosition = value;
}
void RectTransform::SetSizeDelta(Vec2 value) {
  if (CheckFinite(value, "SetSizeDelta")) _sizeDelta = value;
}

Vec2 RectTransform::Size() const {
  return ComputeFrame().Rect.Size;
}

void RectTransform::SetSize(Vec2 size) {
  if (!CheckFinite(size, "SetSize")) return;
  if (size.x < 0 || size.y < 0) {
    Log::Error("RectTransform.SetSize: rejected negative size ({}, {})", size.x, size.y);
    return;
  }
  RectTransform* parent = ParentRect();
  Vec2 parentSize = parent != nullptr ? parent->ComputeFrame().Rect.Size : Vec2(0, 0);
  // With a parent width of 200 and anchors at 0.25 and 0.75 the span is 100, so a size of 150
  // stores a delta of 50. The delta is not adjusted later: stretched elements change size again
  // with the parent.
  _sizeDelta = size - parentSize * (_anchorMax - _anchorMin);
}

PixelRect RectTransform::ScreenRect() const {
  UiRect r = CanvasRect();
  float scale = ScaleFactor();
  return {r.Min.x * scale, r.Min.y * scale, r.Size.x * scale, r.Size.y * scale};
}

bool RectTransform::ContainsScreenPoint(Vec2 pixel) const {
  if (!Math::IsFinite(pixel)) return false;
  return ScreenRect().Contains(pixel);
}

Vec2 RectTransform::ScreenPosition() const {
  RectFrame f = ComputeFrame();
  return f.ToCanvas(f.Rect.Min + f.Rect.Size * _pivot) * ScaleFactor();
}

void RectTransform::SetScreenPosition(Vec2 pixel) {
  if (!CheckFinite(pixel, "SetScreenPosition")) return;
  RectTransform* parent = ParentRect();
  RectFrame pf = parent != nullptr ? parent->ComputeFrame() : RootFrame({0, 0});
  if (pf.Scale.x == 0 || pf.Scale.y == 0) {
    Log::Error("RectTransform.SetScreenPosition: a parent has zero scale on '{}'", Name());
    return;
  }
  // Undoes the mapping from the outside in. Pixel 300 at scale factor 2 is canvas 150; a parent
  // offset of 50 and scale of 2 make it local 50. The element's own scale plays no part because it
  // leaves the pivot in place.
  Vec2 local = (pixel / ScaleFactor() - pf.Offset) / pf.Scale;
  Vec2 aMin = pf.Rect.Min + pf.Rect.Size * _anchorMin;
  Vec2 aMax = pf.Rect.Min + pf.Rect.Size * _anchorMax;
  _anchoredPosition = local - (aMin + (aMax - aMin) * _pivot);
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &Owner(); o != nullptr; o = o->Parent()) {
    // The walk goes on after a match, so the outermost Canvas wins over nested ones.
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

float RectTransform::ScaleFactor() const {
  Canvas* canvas = RootCanvas();
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

RectFrame RectTransform::RootFrame(Vec2 canvasSize) {
  RectFrame f;
  f.Rect = {{0, 0}, glm::max(canvasSize, Vec2(0, 0))};
  return f;
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent) const {
  const UiRect& p = parent.Rect;
  Vec2 aMin = p.Min + p.Size * _anchorMin;
  Vec2 aMax = p.Min + p.Size * _anchorMax;
  Vec2 size = glm::max(aMax - aMin + _sizeDelta, Vec2(0, 0));
  Vec2 pivotPos = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
  // With the pivot at 10 and a scale of 2 under an unscaled parent at offset 0, the offset becomes
  // 10 - 20 = -10: local 10 still lands on 10, while local 15 lands on 20.
  Vec2 scale = OwnScale();
  RectFrame f;
  f.Rect = {pivotPos - size * _pivot, size};
  // Own space maps to the parent's as pivot + (q - pivot) * scale.
  f.Offset = parent.Offset + parent.Scale * (pivotPos - pivotPos * scale);
  f.Scale = parent.Scale * scale;
  return f;
}

RectFrame RectTransform::ComputeFrame() const {
  // Tested before looking for a parent: a root canvas fills the screen whatever its own anchors
  // and scale say, and this ends the recursion.
  if (const Canvas* canvas = Owner().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
    return RootFrame(canvas->CanvasSize());
  }
  RectTransform* parent = ParentRect();
  return ChildFrame(parent != nullptr ? parent->ComputeFrame() : RootFrame({0, 0}));
}

RectTransform* RectTransform::ParentRect() const {
  for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
    if (RectTransform* r = o->GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Vec2 RectTransform::OwnScale() const {
  Vec3 s = Owner().GetTransform().LocalScale();
  return {s.x, s.y};
}

}  // namespace Engine::Ui
