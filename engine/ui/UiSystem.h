#pragma once
// The UI's runtime service: it knows the active root canvases, walks their trees to apply layout
// groups, builds each canvas's draw list once a frame (FramePhase::Late, after the late hooks),
// hands them to the RenderSystem as overlays, and answers hit tests for the event system.
//
// Walk order is draw order: a canvas's objects pre-order (parent before children, children in
// sibling order), canvases by ascending SortOrder, ties in activation order. Hit tests go the
// other way, so the element drawn last is hit first. Only active objects count; a graphic takes
// hits when it is active and enabled, RaycastTarget is on, the CanvasGroups above block raycasts,
// and its screen rectangle contains the point (half-open, see PixelRect).

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace Engine {
class RenderSystem;
}

namespace Engine::Ui {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;

class UiSystem {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Called by Canvas on activation and deactivation.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // Live root canvases in draw order (valid for the current call).
  void RootCanvases(std::vector<Canvas*>& out) const;
  // Draw lists of the root canvases in draw order, as built by the last Late phase.
  void DrawLists(std::vector<const DrawList*>& out) const;

  // Applies the layout groups of every canvas now (the event system calls it before hit tests).
  void UpdateLayout();
  // Rebuilds every root canvas's draw list (layout included) and submits it to the renderer.
  // Runs in FramePhase::Late.
  void BuildDrawLists();

  // The top-most graphic taking hits at `pixel`, or null (valid for the current call). Layout
  // groups are applied on the way. Non-finite points are rejected with an error.
  [[nodiscard]] Graphic* RaycastTopmost(Vec2 pixel);

 private:
  struct Element {
    Graphic* Target;
    PixelRect Rect;
    GroupState Group;
    float PixelScale;
  };
  // A canvas's tree as last walked, flattened in pre-order: what each object holds that the walk
  // needs, found once instead of by casts every frame. Rebuilt when the runtime's hierarchy
  // version moves (objects or components added, moved or destroyed), so its pointers are live
  // while the version holds; activation and enabling are read at each walk.
  struct Part {
    Component* Target;
    LayoutGroup* Layout;  // at most one of these three is set
    Graphic* Drawn;
    CanvasGroup* Group;
  };
  struct Node {
    SceneObject* Object;
    const RectTransform* Rect;  // null for the canvas's own object and objects without one
    std::uint32_t End;          // index past this node's subtree
    std::uint32_t FirstPart;
    std::uint32_t PartCount;
  };
  struct Tree {
    const Canvas* Owner = nullptr;
    std::uint64_t Version = 0;
    std::vector<Node> Nodes;
    std::vector<Part> Parts;
  };
  struct Level {
    std::uint32_t End;
    RectFrame Frame;
    GroupState Group;
  };
  // Walks `canvas` (layout groups applied on the way) and fills _elements in draw order.
  void Collect(Canvas& canvas);
  Tree& TreeOf(Canvas& canvas);
  void Flatten(Tree& tree, SceneObject& root);

  Runtime& _runtime;
  RenderSystem& _render;
  PhaseHandlerId _lateHandler;
  std::vector<Canvas*> _canvases;  // registry: see docs/lifetimes.md
  std::vector<Element> _elements;
  std::vector<Tree> _trees;               // one per root canvas walked, reused
  std::vector<Level> _levels;             // the walk's ancestors, reused
  std::vector<SceneObject*> _flattenAt;   // Flatten's pending objects, reused
  std::vector<std::uint32_t> _openNodes;  // Flatten's nodes whose subtree is not closed yet
  mutable std::vector<Canvas*> _sorted;
};

}  // namespace Engine::Ui
