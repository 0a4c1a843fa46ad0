#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements, drawn over the world.
//
// A root canvas (one with no Canvas among its parents) covers the whole window; its rectangle in
// canvas units is the window size divided by the scale factor of a CanvasScaler on the same
// object (1 without one). Root canvases draw in ascending SortOrder; ties draw in the order they
// were activated, so the later one is on top and is hit-tested first. A Canvas nested inside
// another is an ordinary element of its root's tree: its SortOrder and any scaler on it are
// ignored.
//
// Each root canvas owns a DrawList that UiSystem rebuilds every frame (buffers reused); read it
// after the Late phase of a frame, never keep references to its contents past that frame.

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <tuple>

namespace Engine::Ui {

class UiSystem;

class Canvas : public Component {
 public:
  using Requires = std::tuple<RectTransform>;

  [[nodiscard]] int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }

  // True when no Canvas hangs above this one.
  [[nodiscard]] bool IsRootCanvas() const;
  // Canvas units to window pixels (from the CanvasScaler on this object; 1 without one, and 1
  // while the window has no area).
  [[nodiscard]] float ScaleFactor() const;
  // The window size in pixels (the runtime's screen; zero for objects outside a scene).
  [[nodiscard]] Vec2 ScreenSize() const;
  // The root rectangle's size in canvas units: ScreenSize / ScaleFactor.
  [[nodiscard]] Vec2 CanvasSize() const { return ScreenSize() / ScaleFactor(); }

  // This frame's draw list (filled by UiSystem in the Late phase; empty for nested canvases).
  [[nodiscard]] const DrawList& GetDrawList() const { return _drawList; }
  [[nodiscard]] DrawList& MutableDrawList() { return _drawList; }

  static void Describe(auto& t) { t.Field("_sortOrder", &Canvas::_sortOrder); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  int _sortOrder = 0;
  DrawList _drawList;
  UiSystem* _system = nullptr;  // the one it registered with while active
};

}  // namespace Engine::Ui
