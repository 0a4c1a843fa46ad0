/*
 * Works out a single gesture from the scene's present state and hands it back as data for the
 * caller to carry out. Next asks its questions in a fixed order and returns at the first that
 * answers, so each check may rely on the earlier ones having found nothing. No plan is remembered
 * between calls: the member vectors are scratch lists, refilled by each search that uses them. The
 * finders return points and rectangles through reference parameters, which mean something only
 * when the finder reports success.
 */
#include "game/autoplay/GesturePlanner.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/SwipeRoutine.h"
#include "game/boot/StartButton.h"
#include "game/flow/EndLevelListener.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LoadNextLevelButton.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/inventory/TargetButton.h"
#include "game/inventory/UIInput.h"
#include "game/operations/Operation.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/stroke/SwipeOperation.h"

#include <algorithm>
#include <cmath>

namespace Autoplay {

namespace {

std::string TypeNameOf(const Operation& operation) {
  // The registered name is preferred; an operation whose type the registry does not know still
  // gets a usable label.
  if (const Engine::TypeInfo* type = Engine::TypeRegistry::Global().TypeOf(operation)) return type->Name;
  return "Operation";
}

Gesture Waiting(GestureReason reason) {
  Gesture g;
  g.Kind = GestureKind::Wait;
  g.Reason = reason;
  return g;
}

Gesture TapAt(GestureReason reason, Engine::Vec2 at) {
  Gesture g;
  g.Kind = GestureKind::Tap;
  g.Reason = reason;
  g.From = at;
  g.To = at;
  return g;
}

}  // namespace

const char* NameOf(GestureKind kind) {
  switch (kind) {
    case GestureKind::Wait:
      return "wait";
    case GestureKind::Tap:
      return "tap";
    case GestureKind::Drag:
      return "drag";
    case GestureKind::Stroke:
      return "stroke";
    case GestureKind::Unsupported:
      return "unsupported";
  }
  return "wait";
}

const char* NameOf(GestureReason reason) {
  switch (reason) {
    case GestureReason::None:
      return "none";
    case GestureReason::Start:
      return "start";
    case GestureReason::NextLevel:
      return "next-level";
    case GestureReason::Target:
      return "target";
    case GestureReason::Merge:
      return "merge";
    case GestureReason::Operation:
      return "operation";
    case GestureReason::Busy:
      return "busy";
  }
  return "none";
}

bool GesturePlanner::FindCentre(const Engine::Component* component, Engine::Vec2& centre) {
  if (component == nullptr || !component->IsActiveAndEnabled()) return false;
  const auto* rectTransform = component->GetComponent<Engine::Ui::RectTransform>();
  if (rectTransform == nullptr) return false;
  const Engine::PixelRect rect = rectTransform->ScreenRect();
  // Written as a negated test so that a NaN size is turned away along with zero and negative ones.
  if (!(rect.W > 0 && rect.H > 0)) return false;
  centre = Engine::Vec2(rect.X + rect.W * 0.5f, rect.Y + rect.H * 0.5f);
  return true;
}

Gesture GesturePlanner::Next() {
  // A running operation comes before everything else, so lit buttons and possible merges are not
  // looked at until it stops.
  if (Operation* running = FindRunningOperation()) return PlanOperation(*running);
  Engine::Vec2 from;
  Engine::Vec2 to;
  if (FindLitTarget(from)) return TapAt(GestureReason::Target, from);
  const InventoryManager* inventory = Engine::SceneManager::FindFirst<InventoryManager>();
  // With a slot chosen no merge is offered, and the start and next-level buttons wait as well.
  if (inventory != nullptr && inventory->ChosenSlot() != nullptr) return Waiting(GestureReason::Busy);
  if (FindMerge(from, to)) {
    Gesture g;
    g.Kind = GestureKind::Drag;
    g.Reason = GestureReason::Merge;
    g.From = from;
    g.To = to;
    return g;
  }
  const auto* endOfLevel = Engine::SceneManager::FindFirst<EndLevelListener>();
  if (endOfLevel != nullptr && endOfLevel->IsWindowPending()) return Waiting(GestureReason::Busy);
  if (FindCentre(Engine::SceneManager::FindFirst<StartButton>(), from)) return TapAt(GestureReason::Start, from);
  if (FindCentre(TopNextLevelButton(), from)) return TapAt(GestureReason::NextLevel, from);
  return Waiting(GestureReason::Busy);
}

Operation* GesturePlanner::FindRunningOperation() {
  _operations.clear();
  Engine::SceneManager::FindAll(_operations);
  for (Operation* operation : _operations)
    if (operation->IsLogicRunning()) return operation;
  return nullptr;
}

// The first active surface with an area wins. rect is also overwritten by active candidates that
// turn out to have no area, so read it only when a surface is returned.
UIInput* GesturePlanner::FindInputSurface(Engine::PixelRect& rect) {
  _surfaces.clear();
  Engine::SceneManager::FindAll(_surfaces);
  for (UIInput* surface : _surfaces) {
    if (!surface->IsActiveAndEnabled()) continue;
    const auto* rectTransform = surface->GetComponent<Engine::Ui::RectTransform>();
    if (rectTransform == nullptr) continue;
    rect = rectTransform->ScreenRect();
    if (rect.W > 0 && rect.H > 0) return surface;
  }
  return nullptr;
}

Gesture GesturePlanner::PlanOperation(Operation& operation) {
  if (auto* swipe = dynamic_cast<SwipeOperation*>(&operation)) {
    Gesture g = PlanStroke(*swipe);
    // PlanStroke reports failure by leaving the kind at its default, Wait. That would tell the
    // caller to ask again later, so it is turned into Unsupported here.
    if (g.Kind == GestureKind::Stroke) return g;
  }
  Gesture g;
  g.Kind = GestureKind::Unsupported;
  g.Reason = GestureReason::Operation;
  g.Progress = operation.Progress();
  g.OperationType = TypeNameOf(operation);
  g.ObjectName = operation.Owner().Name();
  return g;
}

Gesture GesturePlanner::PlanStroke(SwipeOperation& operation) {
  Gesture g;
  Engine::PixelRect surface;
  const UIInput* input = FindInputSurface(surface);
  const Engine::Camera* camera = Engine::Camera::Main();
  const std::vector<InputType>& accepted = operation.InputTypes();
  if (input == nullptr || camera == nullptr || accepted.empty()) return g;

  g.Kind = GestureKind::Stroke;
  g.Reason = GestureReason::Operation;
  g.StepCap = input->CapInWindowPixels();
  g.Progress = operation.Progress();
  g.OperationType = TypeNameOf(operation);
  g.ObjectName = operation.Owner().Name();
  // Along the incision line, as a player follows it, when the line runs a way that counts and
  // both of its ends are on the input surface.
  const Engine::Vec3 a = camera->WorldToScreenPoint(operation.StartPosition());
  const Engine::Vec3 b = camera->WorldToScreenPoint(operation.EndPosition());
  const Engine::Vec2 start(a.x, a.y);
  const Engine::Vec2 end(b.x, b.y);
  // A z of zero or less means the point is not in front of the camera, and its x and y are then no
  // use as a finger position, so both depths are checked along with the rectangle.
  const bool onScreen = a.z > 0 && b.z > 0 && surface.Contains(start) && surface.Contains(end);
  // Equal ends have no direction to classify, so they are ruled out before GetInputType sees their
  // difference.
  const bool counts =
      start != end && std::find(accepted.begin(), accepted.end(), UIInput::GetInputType(end - start)) != accepted.end();
  if (onScreen && counts) {
    g.From = start;
    g.To = end;
    return g;
  }
  // Else straight across the middle of the surface in the first direction that counts.
  const Engine::Vec2 d = SwipeRoutine::DirectionOf(accepted.front());
  const Engine::Vec2 centre(surface.X + surface.W * 0.5f, surface.Y + surface.H * 0.5f);
  // Two fifths of the size to either side of the centre leaves a tenth free at each edge: on a
  // surface 1000 wide starting at x 0, a direction of (1, 0) runs from 100 to 900.
  const Engine::Vec2 reach(surface.W * 0.4f, surface.H * 0.4f);
  g.From = centre - d * reach;
  g.To = centre + d * reach;
  return g;
}

bool GesturePlanner::FindLitTarget(Engine::Vec2& centre) {
  _targetButtons.clear();
  Engine::SceneManager::FindAll(_targetButtons);
  auto& events = _runtime->Service<Engine::Ui::EventSystem>();
  for (TargetButton* button : _targetButtons) {
    if (!button->IsLit() || !FindCentre(button, centre)) continue;
    // Only where a finger reaches it: nothing else on top at its centre.
    const Engine::Ui::Graphic* hit = events.RaycastTopmost(centre);
    // The topmost hit may be a graphic on a child of the button, so its button is looked up
    // through the parents. A hit on another element, or on another button, moves the search on.
    if (hit != nullptr && hit->GetComponentInParent<TargetButton>() == button) return true;
  }
  return false;
}

bool GesturePlanner::FindMerge(Engine::Vec2& from, Engine::Vec2& to) {
  const InventoryManager* inventory = Engine::SceneManager::FindFirst<InventoryManager>();
  const FlowManager* flow = Engine::SceneManager::FindFirst<FlowManager>();
  const OperationsManager* level = flow != nullptr ? flow->CurrentOperations() : nullptr;
  if (inventory == nullptr || level == nullptr) return false;
  const auto& slots = inventory->Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ItemSlot* a = slots[i].Get();
    // The first slot has to hold an item that is not target data and that the level can turn into
    // a next one. The inner loop then looks for the same data in later slots only, so a slot is
    // not paired with itself and no pair is tried twice.
    if (a == nullptr || !a->Data() || a->IsTargetData() || !level->GetNextItem(a->Data().get())) continue;
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      const ItemSlot* b = slots[j].Get();
      if (b == nullptr || b->Data() != a->Data()) continue;
      if (FindCentre(a, from) && FindCentre(b, to)) return true;
    }
  }
  return false;
}

const Engine::Component* GesturePlanner::TopNextLevelButton() {
  // Several may show at once (the game's own and one in the end-of-level window over it): the one
  // on the highest canvas takes the tap.
  _nextButtons.clear();
  Engine::SceneManager::FindAll(_nextButtons);
  const Engine::Component* top = nullptr;
  int topOrder = 0;
  for (const LoadNextLevelButton* button : _nextButtons) {
    const auto* canvas = button->Owner().GetComponentInParent<Engine::Ui::Canvas>();
    const int order = canvas != nullptr ? canvas->SortOrder() : 0;
    // The null test lets the first button in whatever its order, even below zero; the strict
    // comparison keeps the earlier one on a tie.
    if (top == nullptr || order > topOrder) {
      top = button;
      topOrder = order;
    }
  }
  return top;
}

}  // namespace Autoplay
