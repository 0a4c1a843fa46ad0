#pragma once
// Routes pointer input to UI elements, once a frame in FramePhase::UiEvents (after the pointer
// state of the frame was sampled in FramePhase::Input).
//
// Per pointer: a press goes to the top-most raycast target under it (IPointerDownHandler on the
// hit object or its parents). From then on that pointer belongs to the pressed element: every
// frame in which it moved, the element's IDragHandler receives OnDrag with that frame's delta
// (no start threshold; IBeginDragHandler fires before the first one), wherever the pointer is;
// its release goes to the element's IPointerUpHandler with the release position, then, when the
// release is over the same click handler that was under the press, to IPointerClickHandler; then
// IEndDragHandler if it dragged. Handlers are found once, at the press, on the hit object and its
// parents (the first active and enabled implementation of each interface).
//
// A pointer that disappears from the frame's list without a release is released where it was
// last seen. Samples with non-finite positions or deltas are dropped with an error line.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <vector>

namespace Engine {
class Component;
class PointerInput;
class SceneObject;
}  // namespace Engine

namespace Engine::Ui {

class Graphic;
class UiSystem;

// One pointer in one frame, window pixels with y up.
struct PointerSample {
  int Id = 0;
  Vec2 Position{0, 0};
  Vec2 Delta{0, 0};  // movement since the previous frame
  bool PressedThisFrame = false;
  bool ReleasedThisFrame = false;
  bool Held = false;
};

class EventSystem {
 public:
  explicit EventSystem(Runtime& runtime);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Fills the frame's pointer list; the UiEvents handler calls it once a frame. Without one (the
  // default, or after setting an empty function) the runtime's PointerInput service is read.
  using PointerSource = std::function<void(std::vector<PointerSample>& out)>;
  void SetPointerSource(PointerSource source) { _source = std::move(source); }

  // Routes one frame's pointers (the UiEvents handler does this with the source's list).
  void Process(const std::vector<PointerSample>& pointers);

  // The top-most graphic taking hits at `pixel`, or null; valid for the current call.
  [[nodiscard]] Graphic* RaycastTopmost(Vec2 pixel);
  // The object whose element received the down of a held pointer, or null.
  [[nodiscard]] SceneObject* PressedObject(int pointerId) const;
  // Number of pointers currently owned by an element.
  [[nodiscard]] std::size_t ActivePointerCount() const { return _tracked.size(); }

 private:
  struct Tracked {
    int Id = 0;
    Vec2 PressPosition{0, 0};
    Vec2 LastPosition{0, 0};
    bool Dragging = false;
    Ref<SceneObject> Pressed;
    Ref<Component> Up, Click, Drag, BeginDrag, EndDrag;
  };

  void Press(const PointerSample& sample);
  void Move(Tracked& tracked, const PointerSample& sample);
  void Release(Tracked& tracked, Vec2 position);
  [[nodiscard]] PointerEventData MakeData(const Tracked& tracked, Vec2 position, Vec2 delta) const;
  [[nodiscard]] Tracked* Find(int id);

  Runtime& _runtime;
  UiSystem& _ui;
  PointerInput& _input;
  PhaseHandlerId _handler;
  PointerSource _source;
  std::vector<PointerSample> _frame;
  std::vector<Tracked> _tracked;
  std::vector<int> _seen;
};

}  // namespace Engine::Ui
