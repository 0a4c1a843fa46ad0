#pragma once
// Pointer input: mouse and touch unified into pointers, and the one path through which input
// reaches the game, real or synthetic.
//
// The platform backend (SDL mouse and finger events), the tests and the autoplay all call the same
// injection methods, PointerDown / PointerMove / PointerUp. Events are queued as they arrive and
// applied in arrival order by the runtime's Input phase handler (order 0), so the pointer state of
// a frame is fixed before UI dispatch and does not change while the frame runs. Positions are
// screen pixels with the origin at the bottom-left and y growing upwards (the backend converts
// SDL's y-down coordinates at the boundary).
//
// Pointer id 0 is the mouse, or the first finger; further fingers take the next ids (the backend
// gives a new finger the lowest free id). The mouse stands in for the first touch, so game code
// polls one model for both.
//
// Frame rules:
//   - A pointer that goes down and up within one frame is reported in that frame with both
//     Pressed and Released set, so a quick tap is never lost.
//   - A released pointer stays in Pointers() (Released set, Held clear) for its release frame
//     and is gone the frame after.
//   - Events for a pointer that has already been released this frame (a second tap before the
//     frame ran) are held back, with everything queued after them, to the next frame: every
//     down and up is seen in some frame, in order.
//   - MultiTouchEnabled (default on): when off, only one pointer is tracked; other pointers'
//     events are ignored until it is released. Switching it off while several are held releases
//     all but the first at the next frame.
//   - Bad input (non-finite positions, ids outside [0, MAX_POINTERS)) is rejected with one error
//     line; the state is unchanged. A move or up for a pointer that is not down is not an error
//     (the mouse hovers; a window can lose a press): it only updates the mouse position for id 0.
//
// Ownership: one PointerInput per Runtime (runtime.Service<PointerInput>()). The PointerState
// references and the Pointers() list are valid until the next Input phase; do not keep them past
// the frame. Nothing here allocates per frame once the queues have grown to their working size.

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

enum class PointerEventKind : std::uint8_t { Down, Move, Up };

// One pointer as seen by the current frame.
struct PointerState {
  int Id = 0;
  Vec2 Position{0};       // pixels, y up
  Vec2 Delta{0};          // movement during this frame's input, pixels
  Vec2 PressPosition{0};  // where it went down
  bool Pressed = false;   // went down this frame
  bool Released = false;  // went up this frame
  bool Held = false;      // down after this frame's input
};

class PointerInput {
 public:
  static constexpr int MAX_POINTERS = 10;

  explicit PointerInput(Runtime& runtime);
  ~PointerInput();
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;

  // Injection: queued, applied at the next Input phase.
  void PointerDown(int pointerId, Vec2 pixelPos);
  void PointerMove(int pointerId, Vec2 pixelPos);
  void PointerUp(int pointerId, Vec2 pixelPos);
  // Queues an up, at its last position, for every pointer that will be held (the window lost focus).
  void ReleaseAll();

  [[nodiscard]] bool MultiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

  // The pointers of this frame, in the order they went down (the oldest first).
  [[nodiscard]] const std::vector<PointerState>& Pointers() const { return _pointers; }
  // The pointer with this id in this frame's list, or null.
  [[nodiscard]] const PointerState* Find(int pointerId) const;
  // Last known position of pointer 0 (the mouse also moves without a button held).
  [[nodiscard]] Vec2 MousePosition() const { return _mousePosition; }
  // Events waiting for the next Input phase.
  [[nodiscard]] std::size_t PendingEventCount() const { return _queue.size(); }
  // Input phases run so far: the number of the frame whose input phase applies an event queued now.
  [[nodiscard]] std::uint64_t InputFrame() const { return _inputFrames; }
  // Called with every event accepted into the queue, after its checks (recording); empty for none.
  void SetObserver(std::function<void(PointerEventKind, int, Vec2)> observer) { _observer = std::move(observer); }

 private:
  using EventKind = PointerEventKind;
  struct Event {
    EventKind Kind;
    int Id;
    Vec2 Position;
  };

  void Queue(EventKind kind, int pointerId, Vec2 pixelPos, const char* what);
  void BeginFrame();
  void ApplyQueued();
  // False when the event must wait for the next frame.
  bool Apply(const Event& e);
  PointerState* FindMutable(int pointerId);
  [[nodiscard]] int HeldCount() const;

  Runtime* _runtime;
  PhaseHandlerId _handler;
  bool _multiTouch = true;
  Vec2 _mousePosition{0};
  std::vector<PointerState> _pointers;
  // Position at the start of the frame for each id, to compute the frame's delta.
  Vec2 _frameStart[MAX_POINTERS] = {};
  // What the queue will leave behind, for ReleaseAll.
  bool _downAfterQueue[MAX_POINTERS] = {};
  Vec2 _lastQueuedPosition[MAX_POINTERS] = {};
  std::vector<Event> _queue;
  std::vector<Event> _carry;
  std::uint64_t _inputFrames = 0;
  std::function<void(PointerEventKind, int, Vec2)> _observer;
};

// Polling facade over the current runtime's PointerInput, in the shape game code expects.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int FingerId = 0;
  Vec2 Position{0};
  Vec2 DeltaPosition{0};
  // A pointer pressed and released in the same frame reports Ended (its Pressed flag in
  // PointerState still says it began), so a phase poller never keeps a finished touch alive.
  TouchPhase Phase = TouchPhase::Stationary;
};

namespace Input {

// Pointers listed this frame, released ones included.
[[nodiscard]] int TouchCount();
// Touch `index` in [0, TouchCount()); out of range logs an error and returns a default Touch.
[[nodiscard]] Touch GetTouch(int index);
// Pointer 0's last position, in pixels with y up (z is 0).
[[nodiscard]] Vec3 MousePosition();
// Button 0 is pointer 0; other buttons are not tracked and read false.
[[nodiscard]] bool GetMouseButton(int button);
[[nodiscard]] bool GetMouseButtonDown(int button);
[[nodiscard]] bool GetMouseButtonUp(int button);
[[nodiscard]] bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

}  // namespace Input
}  // namespace Engine
