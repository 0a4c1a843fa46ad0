#pragma once
// Anchored rectangles: the placement of a UI element inside its parent's rectangle.
//
// Units are canvas units (pixels of the canvas's reference layout; see CanvasScaler), y up, origin
// at the bottom-left of the parent's rectangle. The anchors are fractions of the parent rectangle:
// equal anchors pin the element to a point, different anchors stretch it. The element's size is
// the anchor span plus SizeDelta, and its pivot sits at the pivot-weighted anchor point plus
// AnchoredPosition. The local scale of the object's Transform (x and y) scales the element and its
// children around the pivot; rotation is not applied to UI elements.
//
// The parent rectangle is the nearest RectTransform among the object's parents (objects without
// one in between are transparent); a root Canvas supplies the whole screen. Nothing is cached:
// every query walks up to the canvas, so a value set by game code is visible to the next query.
// Setters reject non-finite values (one error line) and keep the previous value. A negative size
// (anchors closer than -SizeDelta) is an empty rectangle: it draws nothing and contains nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Engine::Ui {

class Canvas;

// Axis-aligned rectangle in canvas units; Min is the bottom-left corner.
struct UiRect {
  Vec2 Min{0, 0};
  Vec2 Size{0, 0};
  [[nodiscard]] Vec2 Max() const { return Min + Size; }
  [[nodiscard]] Vec2 Center() const { return Min + Size * 0.5f; }
};

// Where an element's rectangle lands in canvas space: canvas = Offset + Scale * local, with the
// element's rectangle at Rect in its own local space (its children are laid out in that space).
struct RectFrame {
  UiRect Rect;
  Vec2 Offset{0, 0};
  Vec2 Scale{1, 1};
  [[nodiscard]] Vec2 ToCanvas(Vec2 local) const { return Offset + Scale * local; }
  // The element's rectangle in canvas units (normalised when a scale is negative).
  [[nodiscard]] UiRect CanvasRect() const;
};

class RectTransform : public Component {
 public:
  [[nodiscard]] Vec2 AnchorMin() const { return _anchorMin; }
  [[nodiscard]] Vec2 AnchorMax() const { return _anchorMax; }
  [[nodiscard]] Vec2 Pivot() const { return _pivot; }
  [[nodiscard]] Vec2 AnchoredPosition() const { return _anchoredPosition; }
  [[nodiscard]] Vec2 SizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vec2 value);
  void SetAnchorMax(Vec2 value);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 value);
  void SetAnchoredPosition(Vec2 value);
  void SetSizeDelta(Vec2 value);

  // The element's width and height in its own units (anchor span plus SizeDelta, never negative).
  [[nodiscard]] Vec2 Size() const;
  // Sets SizeDelta so that the size is `size` with the current anchors (negative sizes rejected).
  void SetSize(Vec2 size);

  // The element's rectangle in the parent's content space (before its own scale).
  [[nodiscard]] UiRect LocalRect() const { return ComputeFrame().Rect; }
  // The element's rectangle in canvas units, with every scale on the way applied.
  [[nodiscard]] UiRect CanvasRect() const { return ComputeFrame().CanvasRect(); }
  // The element's rectangle in window pixels (y up), as the event system hit-tests it.
  [[nodiscard]] PixelRect ScreenRect() const;
  // Half-open test against ScreenRect; false for non-finite points and empty rectangles.
  [[nodiscard]] bool ContainsScreenPoint(Vec2 pixel) const;
  // The pivot in window pixels.
  [[nodiscard]] Vec2 ScreenPosition() const;
  // Moves AnchoredPosition so that the pivot lands on `pixel` (labels that follow world objects).
  void SetScreenPosition(Vec2 pixel);

  // The root canvas this element is drawn by, or null when it hangs under none.
  [[nodiscard]] Canvas* RootCanvas() const;
  // The canvas scale factor of RootCanvas (canvas units to pixels); 1 without a canvas.
  [[nodiscard]] float ScaleFactor() const;

  // Frame of this element given its parent's frame (the canvas traversal uses it top-down).
  [[nodiscard]] RectFrame ChildFrame(const RectFrame& parent) const;
  // Frame of this element, computed up from the root canvas.
  [[nodiscard]] RectFrame ComputeFrame() const;
  // Frame supplied to a root canvas's children: the whole canvas, unscaled.
  [[nodiscard]] static RectFrame RootFrame(Vec2 canvasSize);

  static void Describe(auto& t) {
    t.Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
  }

 private:
  [[nodiscard]] RectTransform* ParentRect() const;
  [[nodiscard]] Vec2 OwnScale() const;

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{0, 0};
  Vec2 _sizeDelta{100, 100};
};

}  // namespace Engine::Ui
