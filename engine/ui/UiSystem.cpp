#include "engine/ui/UiSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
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
  _runtime.RemovePhaseHandler(_lateHandler);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (!ENGINE_ASSERT(std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end(),
                     "canvas of '{}' registered twice", canvas.Name()))
    return;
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
  for (auto it = _sorted.rbegin(); it != _sorted.rend(); ++it) {
    Collect(**it);
    for (auto e = _elements.rbegin(); e != _elements.rend(); ++e) {
      if (!e->Target->RaycastTarget() || !e->Group.BlocksRaycasts) continue;
      if (e->Rect.Contains(pixel)) return e->Target;
    }
  }
  return nullptr;
}

void UiSystem::Collect(Canvas& canvas) {
  _elements.clear();
  SceneObject& root = canvas.Owner();
  Visit(root, RectTransform::RootFrame(canvas.CanvasSize()), GroupState{}, canvas.ScaleFactor(), true);
}

void UiSystem::Visit(SceneObject& object, const RectFrame& parentFrame, const GroupState& parentGroup,
                     float scaleFactor, bool isRoot) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  RectFrame frame = parentFrame;
  if (!isRoot) {
    if (const auto* rect = object.GetComponent<RectTransform>()) frame = rect->ChildFrame(parentFrame);
  }
  GroupState group = CanvasGroup::Combine(parentGroup, object);

  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.GetComponentAt(i);
    if (component.IsDestroyed() || !component.IsActiveAndEnabled()) continue;
    if (auto* layout = dynamic_cast<LayoutGroup*>(&component)) {
      layout->ApplyLayout(frame.Rect);
    } else if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
      UiRect r = frame.CanvasRect();
      PixelRect pixels{r.Min.x * scaleFactor, r.Min.y * scaleFactor, r.Size.x * scaleFactor, r.Size.y * scaleFactor};
      _elements.push_back({graphic, pixels, group, scaleFactor * std::abs(frame.Scale.y)});
    }
  }
  // Index loop: destroyed children stay in the list until the end of the frame.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.GetChild(i), frame, group, scaleFactor, false);
}

}  // namespace Engine::Ui
