/*
 * Works out the next gesture by running a chain of checks and returning at the first that applies,
 * so the order of the checks is the priority. The helpers report success through a bool and hand
 * points back through reference parameters, which are meaningful only on true. For a running
 * operation, the planner gathers the camera, input surface, clock and finger into a context, lets
 * the matching routine choose the movement, then adds the details common to operation gestures.
 * Between calls it remembers the last planned operation and the tutorial being read.
 */
#include "game/autoplay/GesturePlanner.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/StartButton.h"
#include "game/flow/CoinFlight.h"
#include "game/flow/EndLevelListener.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LoadNextLevelButton.h"
#include "game/input/UIInput.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/operations/Operation.h"
#include "game/operations/OperationsManager.h"
#include "game/targets/TargetButton.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowData.h"

#include <string_view>

namespace Autoplay {

namespace {

using DarirUreDuvideder::UserInterfaceManager::Window;

// A closing window no longer counts, so the tap that dismissed it is not repeated while it goes
// away. The length is tested first because subtracting the suffix length from a shorter name would
// wrap around and make substr throw.
bool IsTutorial(const Window& window) {
  if (!window.Data || window.IsClosing()) return false;
  constexpr std::string_view SUFFIX = "Tutorial";
  const std::string_view name = window.Data->AssetName();
  return name.size() >= SUFFIX.size() && name.substr(name.size() - SUFFIX.size()) == SUFFIX;
}

// The fallback is a string literal, so the returned view stays valid after the call.
std::string_view TypeNameOf(const Operation& operation) {
  if (const Engine::TypeInfo* type = Engine::TypeRegistry::Global().TypeOf(operation)) return type->Name;
  return "Operation";
}

}  // namespace

// Writes the centre only on success. The size test is phrased as a negation so that a NaN width or
// height is rejected along with zero and negative ones. A rectangle at X 100 with width 50 gives a
// centre X of 125.
bool GesturePlanner::FindCentre(const Engine::Component* component, Engine::Vec2& centre) {
  if (component == nullptr || !component->IsActiveAndEnabled()) return false;
  const auto* rectTransform = component->GetComponent<Engine::Ui::RectTransform>();
  if (rectTransform == nullptr) return false;
  const Engine::PixelRect rect = rectTransform->ScreenRect();
  if (!(rect.W > 0 && rect.H > 0)) return false;
  centre = Engine::Vec2(rect.X + rect.W * 0.5f, rect.Y + rect.H * 0.5f);
  return true;
}

// The two points are scratch space shared by the checks below, and each is read only right after
// the check that filled it has succeeded.
Gesture GesturePlanner::Next() {
  if (Gesture g; PlanTutorial(g)) return g;
  if (Operation* running = RunningOperation()) return PlanOperation(*running);
  Engine::Vec2 from;
  Engine::Vec2 to;
  if (FindLitTarget(from)) return TapAt(GestureReason::Target, from);
  if (const InventoryManager* inventory = _inventory.First(*_runtime)) {
    // A slot already chosen means an inventory action is under way, so no merge is looked for
    // until it clears.
    if (inventory->ChosenSlot() != nullptr) return Waiting(GestureReason::Busy);
    if (FindMerge(*inventory, from, to)) return DragBetween(GestureReason::Merge, from, to);
  }
  const EndLevelListener* endOfLevel = _endOfLevel.First(*_runtime);
  if (endOfLevel != nullptr && endOfLevel->IsWindowPending()) return Waiting(GestureReason::Busy);
  // A player watches the reward land before calling the next patient.
  if (const CoinFlight* flight = _coinFlights.First(*_runtime); flight != nullptr && flight->IsFlying())
    return Waiting(GestureReason::Busy);
  if (FindCentre(_startButton.First(*_runtime), from)) return TapAt(GestureReason::Start, from);
  // With no next-level button the lookup gives null, which FindCentre turns down, and the chain
  // ends in a wait.
  if (FindCentre(TopNextLevelButton(), from)) return TapAt(GestureReason::NextLevel, from);
  return Waiting(GestureReason::Busy);
}

Operation* GesturePlanner::RunningOperation() {
  return _operations.FindIf(*_runtime, [](const Operation& operation) { return operation.IsLogicRunning(); });
}

FlowManager* GesturePlanner::Flow() {
  return _flow.First(*_runtime);
}

// Returns true whenever a tutorial is open, even if the gesture is only a wait, so nothing further
// down the chain is played behind the window.
bool GesturePlanner::PlanTutorial(Gesture& gesture) {
  Window* window = _windows.FindIf(*_runtime, [](const Window& w) { return IsTutorial(w); });
  if (window == nullptr) {
    _tutorial = nullptr;
    return false;
  }
  const double now = _runtime->GetClock().Time;
  // The opening count is compared as well as the window, because the same window object can open
  // again and must then be read for the full time. First seen at 12.0 s, it is tapped from 13.0 s
  // on.
  if (_tutorial.Get() != window || _tutorialOpenings != window->Openings()) {
    _tutorial = window;
    _tutorialOpenings = window->Openings();
    _tutorialSeenAt = now;
  }
  if (now - _tutorialSeenAt < READ_SECONDS) {
    gesture = Waiting(GestureReason::Tutorial);
    return true;
  }
  Engine::Vec2 centre;
  if (!FindCentre(window, centre)) {
    // Without a usable rectangle, the middle of the screen is tapped instead.
    centre =
        Engine::Vec2(static_cast<float>(_runtime->Screen.Width), static_cast<float>(_runtime->Screen.Height)) * 0.5f;
  }
  gesture = TapAt(GestureReason::Tutorial, centre);
  return true;
}

Gesture GesturePlanner::PlanOperation(Operation& operation) {
  // A different operation resets the routines, so a row or angle reached in the previous one does
  // not carry over.
  if (_planned.Get() != &operation) {
    _routines.Reset();
    _planned = &operation;
  }
  PlanContext context;
  context.Camera = Engine::Camera::Main();
  const UIInput* surface = FindInputSurface(context.Surface);
  // The search writes the rectangle of each candidate before checking its size, so a rejected
  // surface can leave its values behind; they are cleared here.
  if (surface == nullptr) context.Surface = {};
  if (surface != nullptr) context.DragUnitsPerPixel = surface->DragUnitsPerWindowPixel();
  context.Now = _runtime->GetClock().Time;
  if (const Engine::PointerState* pointer = _runtime->Service<Engine::PointerInput>().Find(0)) {
    context.Finger.Held = pointer->Held;
    context.Finger.Position = pointer->Position;
  }
  Gesture g;
  g.Kind = GestureKind::Unsupported;
  // Unsupported stands when no routine covers this operation; the fields below are still filled in
  // so the caller can tell which operation it was.
  if (IOperationRoutine* routine = _routines.For(operation)) g = routine->Plan(operation, context);
  // Set after the routine has answered, since a routine may return a gesture whose reason is still
  // None.
  g.Reason = GestureReason::Operation;
  if (surface != nullptr) g.StepCap = surface->CapInWindowPixels();
  g.Progress = operation.Progress();
  g.OperationType = TypeNameOf(operation);
  g.ObjectName = operation.Owner().Name();
  return g;
}

const UIInput* GesturePlanner::FindInputSurface(Engine::PixelRect& rect) {
  return _surfaces.FindIf(*_runtime, [&rect](const UIInput& surface) {
    if (!surface.IsActiveAndEnabled()) return false;
    const auto* rectTransform = surface.GetComponent<Engine::Ui::RectTransform>();
    if (rectTransform == nullptr) return false;
    rect = rectTransform->ScreenRect();
    return rect.W > 0 && rect.H > 0;
  });
}

// The centre is overwritten for each lit button tried, so after a false result it may hold the
// position of a covered one.
bool GesturePlanner::FindLitTarget(Engine::Vec2& centre) {
  auto& events = _runtime->Service<Engine::Ui::EventSystem>();
  return _targetButtons.FindIf(*_runtime, [&events, &centre](const TargetButton& button) {
    if (!button.IsLit() || !FindCentre(&button, centre)) return false;
    // Only where a finger reaches it: nothing else on top at its centre.
    const Engine::Ui::Graphic* hit = events.RaycastTopmost(centre);
    // The graphic hit may sit on a child of the button, such as a label, so the owning button is
    // searched for up the hierarchy and compared by identity.
    return hit != nullptr && hit->GetComponentInParent<TargetButton>() == &button;
  }) != nullptr;
}

// Tries each pair of slots once and returns the first that matches. With items A, B, A, the first
// slot is compared with the second, then matches the third. Without a current level there is no
// merge chain to consult, so nothing is found.
bool GesturePlanner::FindMerge(const InventoryManager& inventory, Engine::Vec2& from, Engine::Vec2& to) {
  const FlowManager* flow = Flow();
  const OperationsManager* level = flow != nullptr ? flow->CurrentOperations() : nullptr;
  if (level == nullptr) return false;
  const auto& slots = inventory.Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ItemSlot* a = slots[i].Get();
    // Skips empty slots, items that are already a target, and items with no next item in this
    // level.
    if (a == nullptr || !a->Data() || a->IsTargetData() || !level->GetNextItem(a->Data().get())) continue;
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      const ItemSlot* b = slots[j].Get();
      if (b == nullptr || b->Data() != a->Data()) continue;
      // Both slots must be visible; if either is not, the search goes on to later pairs.
      if (FindCentre(a, from) && FindCentre(b, to)) return true;
    }
  }
  return false;
}

const Engine::Component* GesturePlanner::TopNextLevelButton() {
  // Several may show at once (the game's own and one in the end-of-level window over it): the one
  // on the highest canvas takes the tap.
  const Engine::Component* top = nullptr;
  int topOrder = 0;
  _nextButtons.ForEach(*_runtime, [&top, &topOrder](const LoadNextLevelButton& button) {
    const auto* canvas = button.Owner().GetComponentInParent<Engine::Ui::Canvas>();
    const int order = canvas != nullptr ? canvas->SortOrder() : 0;
    // The null test lets the first button in whatever its order, even a negative one. Only a
    // strictly higher order replaces it, so on a tie the first one visited stays.
    if (top == nullptr || order > topOrder) {
      top = &button;
      topOrder = order;
    }
  });
  return top;
}

}  // namespace Autoplay
