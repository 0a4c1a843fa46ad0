/*
 * Turns each active root canvas into a flat list of elements in drawing order, which serves both
 * rendering and hit tests. TreeOf supplies a cached flattening of the hierarchy, rebuilt by
 * Flatten when the hierarchy version moves; Collect walks it to resolve frames and group state,
 * run layouts and fill _elements. BuildDrawLists reads that list forwards and RaycastTopmost
 * backwards. _sorted and _elements are shared scratch, so each canvas's elements must be used
 * before the next Collect.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace Engine::Ui {

// Late in the Late phase, so what other late handlers move is drawn this frame.
static constexpr int LATE_ORDER = 1000;

// The renderer service is created first, so it outlives this one and its submissions.
UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime), _render(runtime.Service<RenderSystem>()) {
  _lateHandler = _runtime.AddPhaseHandler(
      FramePhase::Late, [this] { BuildDrawLists(); }, LATE_ORDER);
}

UiSystem::~UiSystem() {
  // The handler captures this, so it must not outlive the object.
  _runtime.RemovePhaseHandler(_lateHandler);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (!ENGINE_ASSERT(std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end(),
                     "canvas of '{}' registered twice", canvas.Name()))
    return;
  // The pointer is not owned, so a canvas has to be removed before it dies.
  _canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  auto it = std::find(_canvases.begin(), _canvases.end(), &canvas);
  if (!ENGINE_ASSERT(it != _canvases.end(), "canvas of '{}' removed but never registered", canvas.Name())) return;
  _canvases.erase(it);
}

void UiSystem::RootCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : _canvases)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  // Insertion sort: a handful of canvases, nearly always in order already; stable (ties keep
  // activation order) and, unlike std::stable_sort, without a temporary buffer every frame.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* canvas = out[i];
    const int order = canvas->SortOrder();
    std::size_t j = i;
    for (; j > 0 && out[j - 1]->SortOrder() > order; --j) out[j] = out[j - 1];
    out[j] = canvas;
  }
}

void UiSystem::DrawLists(std::vector<const DrawList*>& out) const {
  RootCanvases(_sorted);
  out.clear();
  for (Canvas* c : _sorted) {
    c->MutableDrawList().SortOrder = c->SortOrder();
    out.push_back(&c->GetDrawList());
  }
}

void UiSystem::UpdateLayout() {
  RootCanvases(_sorted);
  // Run for its side effect of applying the layout groups; the collected elements go unused.
  for (Canvas* c : _sorted) Collect(*c);
}

void UiSystem::BuildDrawLists() {
  RootCanvases(_sorted);
  for (Canvas* canvas : _sorted) {
    Collect(*canvas);
    DrawList& list = canvas->MutableDrawList();
    list.SortOrder = canvas->SortOrder();
    list.Vertices.clear();
    list.Indices.clear();
    list.Commands.clear();
    // Texts are kept so their strings' buffers are reused; the tail is dropped after filling.
    std::size_t textsUsed = 0;
    for (const Element& e : _elements) {
      GraphicDrawContext context{e.Rect, e.Group.Alpha, e.PixelScale, &textsUsed};
      e.Target->Populate(list, context);
    }
    // Has to follow the last Populate: if the previous frame left five texts and this one used
    // three, the final two are dropped here.
    list.Texts.resize(textsUsed);
    _render.SubmitOverlay(list);
  }
}

Graphic* UiSystem::RaycastTopmost(Vec2 pixel) {
  if (!Math::IsFinite(pixel)) {
    Log::Error("UiSystem.RaycastTopmost: rejected non-finite point ({}, {})", pixel.x, pixel.y);
    return nullptr;
  }
  RootCanvases(_sorted);
  // Later canvases and later elements are drawn on top, so walking both backwards makes the first
  // hit the topmost one.
  for (auto it = _sorted.rbegin(); it != _sorted.rend(); ++it) {
    Collect(**it);
    for (auto e = _elements.rbegin(); e != _elements.rend(); ++e) {
      // A skipped element lets the search continue beneath it. Interactable is not tested, which
      // is why disabled controls still take the hit.
      if (!e->Target->RaycastTarget() || !e->Group.BlocksRaycasts) continue;
      if (e->Rect.Contains(pixel)) return e->Target;
    }
  }
  return nullptr;
}

void UiSystem::Collect(Canvas& canvas) {
  _elements.clear();
  Tree& tree = TreeOf(canvas);
  const float scaleFactor = canvas.ScaleFactor();
  // Holds the ancestors of the current node, innermost last. A level is popped once the index
  // reaches its End, so the back is the nearest live parent.
  _levels.clear();
  const auto count = static_cast<std::uint32_t>(tree.Nodes.size());
  for (std::uint32_t i = 0; i < count;) {
    const Node& node = tree.Nodes[i];
    while (!_levels.empty() && _levels.back().End <= i) _levels.pop_back();
    // Tested on each walk because Flatten keeps inactive objects in the tree; their state can then
    // change without relying on a rebuild.
    if (node.Object->IsDestroyed() || !node.Object->ActiveInHierarchy()) {
      i = node.End;  // the whole subtree is out
      continue;
    }
    const bool isRoot = _levels.empty();
    const RectFrame parentFrame = isRoot ? RectTransform::RootFrame(canvas.CanvasSize()) : _levels.back().Frame;
    const GroupState parentGroup = isRoot ? GroupState{} : _levels.back().Group;
    // The root takes the canvas frame even if it has a RectTransform, matching ComputeFrame.
    // Objects without one pass their parent's frame on unchanged.
    const RectFrame frame = !isRoot && node.Rect != nullptr ? node.Rect->ChildFrame(parentFrame) : parentFrame;

    // The object's own canvas groups, combined as CanvasGroup::Combine does.
    GroupState own;
    bool ignoreParents = false;
    for (std::uint32_t p = node.FirstPart; p < node.FirstPart + node.PartCount; ++p) {
      const CanvasGroup* group = tree.Parts[p].Group;
      if (group == nullptr || group->IsDestroyed() || !group->IsActiveAndEnabled()) continue;
      own.Alpha *= group->Alpha();
      own.Interactable = own.Interactable && group->Interactable();
      own.BlocksRaycasts = own.BlocksRaycasts && group->BlocksRaycasts();
      ignoreParents = ignoreParents || group->IgnoreParentGroups();
    }
    // A parent alpha of 0.5 and an own alpha of 0.8 give 0.4, or 0.8 when the parents are ignored.
    const GroupState group =
        ignoreParents ? own
                      : GroupState{parentGroup.Alpha * own.Alpha, parentGroup.Interactable && own.Interactable,
                                   parentGroup.BlocksRaycasts && own.BlocksRaycasts};

    // A second pass, since a CanvasGroup may come after the graphic it affects in component order.
    for (std::uint32_t p = node.FirstPart; p < node.FirstPart + node.PartCount; ++p) {
      const Part& part = tree.Parts[p];
      if (part.Target->IsDestroyed() || !part.Target->IsActiveAndEnabled()) continue;
      if (part.Layout != nullptr) {
        // Runs before the walk reaches the children, so any change to their RectTransforms is
        // picked up by ChildFrame in this same pass.
        part.Layout->ApplyLayout(frame.Rect);
      } else if (part.Drawn != nullptr) {
        UiRect r = frame.CanvasRect();
        PixelRect pixels{r.Min.x * scaleFactor, r.Min.y * scaleFactor, r.Size.x * scaleFactor, r.Size.y * scaleFactor};
        // The single pixel scale follows the y axis, and the absolute value keeps it from going
        // negative on mirrored elements: factor 2 with scale -1.5 gives 3.
        _elements.push_back({part.Drawn, pixels, group, scaleFactor * std::abs(frame.Scale.y)});
      }
    }
    _levels.push_back({node.End, frame, group});
    ++i;
  }
}

UiSystem::Tree& UiSystem::TreeOf(Canvas& canvas) {
  const std::uint64_t version = _runtime.HierarchyVersion();
  Tree* tree = nullptr;
  for (Tree& t : _trees)
    if (t.Owner == &canvas) tree = &t;
  if (tree == nullptr) {
    // A tree of a canvas that is no longer registered is taken over: its pointers are not read.
    for (Tree& t : _trees)
      if (std::find(_canvases.begin(), _canvases.end(), t.Owner) == _canvases.end()) tree = &t;
    if (tree == nullptr) tree = &_trees.emplace_back();
    tree->Owner = &canvas;
    // A tree taken over at the current version would otherwise be returned with the former
    // canvas's nodes.
    tree->Version = 0;
  }
  if (tree->Version != version || tree->Nodes.empty()) {
    Flatten(*tree, canvas.Owner());
    tree->Version = version;
  }
  return *tree;
}

void UiSystem::Flatten(Tree& tree, SceneObject& root) {
  tree.Nodes.clear();
  tree.Parts.clear();
  // Pre-order from a list, not by recursion; a null entry closes the subtree of the node it
  // follows (its End is set when the walk comes back to it).
  _flattenAt.clear();
  _flattenAt.push_back(&root);
  std::vector<std::uint32_t>& open = _openNodes;
  open.clear();
  while (!_flattenAt.empty()) {
    SceneObject* at = _flattenAt.back();
    _flattenAt.pop_back();
    if (at == nullptr) {
      // End is one past the last descendant. For a root with children A and B, where A has child
      // C, the order is root, A, C, B and the Ends are 4, 3, 3, 4; Collect skips a subtree by
      // jumping there.
      tree.Nodes[open.back()].End = static_cast<std::uint32_t>(tree.Nodes.size());
      open.pop_back();
      continue;
    }
    // Skipped before a null entry is pushed, so closings still pair up with _openNodes.
    if (at->IsDestroyed()) continue;
    // A node's parts are appended before any child is visited, so they form one contiguous run
    // from FirstPart.
    Node node{at, at->GetComponent<RectTransform>(), 0, static_cast<std::uint32_t>(tree.Parts.size()), 0};
    for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
      Component& component = at->GetComponentAt(i);
      if (component.IsDestroyed()) continue;
      // The casts are made once per rebuild, sparing Collect from repeating them for each walk. A
      // component that is a LayoutGroup is never treated as drawn.
      Part part{&component, dynamic_cast<LayoutGroup*>(&component), nullptr, dynamic_cast<CanvasGroup*>(&component)};
      if (part.Layout == nullptr) part.Drawn = dynamic_cast<Graphic*>(&component);
      if (part.Layout == nullptr && part.Drawn == nullptr && part.Group == nullptr) continue;
      tree.Parts.push_back(part);
      ++node.PartCount;
    }
    open.push_back(static_cast<std::uint32_t>(tree.Nodes.size()));
    tree.Nodes.push_back(node);
    _flattenAt.push_back(nullptr);
    // Pushed last to first so the first child is popped first. The null lies beneath them and
    // surfaces only when the whole subtree is done.
    for (std::size_t i = at->ChildCount(); i > 0; --i) _flattenAt.push_back(&at->GetChild(i - 1));
  }
}

}  // namespace Engine::Ui
