/*
 * Turns injected pointer events into a per-frame pointer list in two stages. Queue checks an event
 * and stores it; the Input phase handler then calls ApplyQueued, which ages last frame's pointers
 * in BeginFrame and replays stored events through Apply until one has to wait. _downAfterQueue and
 * _lastQueuedPosition run ahead of that list, because they follow the queue and not the applied
 * state. The polling functions at the end look up the current runtime's service on each call.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Enough for a burst of drag samples between two frames; the queues only grow past it on demand.
constexpr std::size_t INITIAL_QUEUE_CAPACITY = 64;
}  // namespace

PointerInput::PointerInput(Runtime& runtime) : _runtime(&runtime) {
  _pointers.reserve(MAX_POINTERS);
  _queue.reserve(INITIAL_QUEUE_CAPACITY);
  _carry.reserve(INITIAL_QUEUE_CAPACITY);
  _handler = runtime.AddPhaseHandler(
      FramePhase::Input, [this] { ApplyQueued(); }, 0);
}

PointerInput::~PointerInput() {
  // The handler captured a raw this, so it has to go before the object does, and the runtime must
  // still be alive here.
  _runtime->RemovePhaseHandler(_handler);
}

void PointerInput::Queue(EventKind kind, int pointerId, Vec2 pixelPos, const char* what) {
  // Checked before anything else because the id indexes the fixed arrays below.
  if (pointerId < 0 || pointerId >= MAX_POINTERS) {
    Log::Error("PointerInput.{}: pointer id {} outside [0, {}); ignored", what, pointerId, MAX_POINTERS);
    return;
  }
  if (!Math::IsFinite(pixelPos)) {
    Log::Error("PointerInput.{}: non-finite position for pointer {}; ignored", what, pointerId);
    return;
  }
  _queue.push_back({kind, pointerId, pixelPos});
  // A move leaves the flag alone. A down and up queued together end with it false, so ReleaseAll
  // adds no second up.
  if (kind == EventKind::Down) _downAfterQueue[pointerId] = true;
  if (kind == EventKind::Up) _downAfterQueue[pointerId] = false;
  _lastQueuedPosition[pointerId] = pixelPos;
  // Runs last, so rejected events never reach the observer, while the ups made by ReleaseAll do.
  if (_observer) _observer(kind, pointerId, pixelPos);
}

void PointerInput::PointerDown(int pointerId, Vec2 pixelPos) {
  Queue(EventKind::Down, pointerId, pixelPos, "PointerDown");
}
void PointerInput::PointerMove(int pointerId, Vec2 pixelPos) {
  Queue(EventKind::Move, pointerId, pixelPos, "PointerMove");
}
void PointerInput::PointerUp(int pointerId, Vec2 pixelPos) {
  Queue(EventKind::Up, pointerId, pixelPos, "PointerUp");
}

void PointerInput::ReleaseAll() {
  // Queue clears the flag as it goes, so a second call in a row adds nothing.
  for (int id = 0; id < MAX_POINTERS; ++id)
    if (_downAfterQueue[id]) Queue(EventKind::Up, id, _lastQueuedPosition[id], "ReleaseAll");
}

const PointerState* PointerInput::Find(int pointerId) const {
  for (const PointerState& p : _pointers)
    if (p.Id == pointerId) return &p;
  return nullptr;
}

PointerState* PointerInput::FindMutable(int pointerId) {
  for (PointerState& p : _pointers)
    if (p.Id == pointerId) return &p;
  return nullptr;
}

int PointerInput::HeldCount() const {
  int n = 0;
  for (const PointerState& p : _pointers) n += p.Held ? 1 : 0;
  return n;
}

void PointerInput::BeginFrame() {
  // Last frame's releases go first, which lets the same id go down again as a new entry. The order
  // of the rest is kept.
  std::erase_if(_pointers, [](const PointerState& p) { return p.Released; });
  bool keptOne = false;
  for (PointerState& p : _pointers) {
    p.Pressed = false;
    p.Delta = Vec2(0);
    // Deltas are measured from here and not from the previous event: from x = 100, moves to 110
    // and then 125 give 25, not 15.
    _frameStart[p.Id] = p.Position;
    if (!_multiTouch) {
      // Only the oldest pointer survives the switch being turned off; the others end now, so the
      // UI sees their release rather than losing them silently.
      if (keptOne) {
        p.Held = false;
        p.Released = true;
        // This release does not come from a queued up, so the flag is cleared by hand; otherwise
        // ReleaseAll would queue another up for this id.
        _downAfterQueue[p.Id] = false;
      }
      keptOne = true;
    }
  }
}

bool PointerInput::Apply(const Event& e) {
  PointerState* p = FindMutable(e.Id);
  // With down, up, down, up of one id queued together, the first two apply and the third stops
  // here. Next frame BeginFrame drops the old entry and the last two apply.
  if (p != nullptr && p->Released) return false;
  switch (e.Kind) {
    case EventKind::Down:
      if (p != nullptr) {
        // A repeated down of a held pointer is a move.
        p->Position = e.Position;
        p->Delta = p->Position - _frameStart[e.Id];
      } else if (_multiTouch || HeldCount() == 0) {
        PointerState& added = _pointers.emplace_back();
        added.Id = e.Id;
        added.Position = e.Position;
        added.PressPosition = e.Position;
        added.Pressed = true;
        added.Held = true;
        // The pointer was not in the list when BeginFrame ran, so its start is set here and its
        // first delta counts from the press point.
        _frameStart[e.Id] = e.Position;
      }
      break;
    case EventKind::Move:
      if (p != nullptr) {
        p->Position = e.Position;
        p->Delta = p->Position - _frameStart[e.Id];
      }
      break;
    case EventKind::Up:
      if (p != nullptr) {
        p->Position = e.Position;
        p->Delta = p->Position - _frameStart[e.Id];
        p->Held = false;
        p->Released = true;
      }
      break;
  }
  if (e.Id == 0) _mousePosition = e.Position;
  return true;
}

void PointerInput::ApplyQueued() {
  // Raised before the early return, so frames without input count too and recorded frame numbers
  // stay in step.
  ++_inputFrames;
  // Needed even with no events, or last frame's Pressed, Released and Delta would linger.
  BeginFrame();
  if (_queue.empty() && _carry.empty()) return;
  // Events held back last frame go first, then the new ones, in arrival order.
  _carry.insert(_carry.end(), _queue.begin(), _queue.end());
  _queue.clear();
  std::size_t applied = 0;
  while (applied < _carry.size() && Apply(_carry[applied])) ++applied;
  // Only the applied prefix is dropped; a blocked event stays at the front and is retried first
  // next frame.
  _carry.erase(_carry.begin(), _carry.begin() + static_cast<std::ptrdiff_t>(applied));
}

// --- polling facade -------------------------------------------------------------------------------

namespace Input {
namespace {
PointerInput& Pointers() {
  return Runtime::Current().Service<PointerInput>();
}

const PointerState* Mouse(int button) {
  if (button != 0) return nullptr;
  return Pointers().Find(0);
}
}  // namespace

int TouchCount() {
  return static_cast<int>(Pointers().Pointers().size());
}

Touch GetTouch(int index) {
  const auto& list = Pointers().Pointers();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    Log::Error("Input.GetTouch: index {} outside the {} touches of this frame", index, list.size());
    return {};
  }
  const PointerState& p = list[static_cast<std::size_t>(index)];
  Touch t;
  t.FingerId = p.Id;
  t.Position = p.Position;
  t.DeltaPosition = p.Delta;
  if (p.Released) {
    t.Phase = TouchPhase::Ended;
  } else if (p.Pressed) {
    // Tested before the delta: a pointer that went down and then moved in one frame reports Began,
    // with a non-zero DeltaPosition.
    t.Phase = TouchPhase::Began;
  } else if (p.Delta != Vec2(0)) {
    t.Phase = TouchPhase::Moved;
  } else {
    t.Phase = TouchPhase::Stationary;
  }
  return t;
}

Vec3 MousePosition() {
  Vec2 p = Pointers().MousePosition();
  return {p.x, p.y, 0};
}

bool GetMouseButton(int button) {
  const PointerState* p = Mouse(button);
  // A press that began and ended within this frame counts as held for this frame, so code that
  // polls "is the button down" still sees a quick tap once.
  return p != nullptr && (p->Held || (p->Pressed && p->Released));
}

bool GetMouseButtonDown(int button) {
  const PointerState* p = Mouse(button);
  return p != nullptr && p->Pressed;
}

bool GetMouseButtonUp(int button) {
  const PointerState* p = Mouse(button);
  return p != nullptr && p->Released;
}

bool MultiTouchEnabled() {
  return Pointers().MultiTouchEnabled();
}
void SetMultiTouchEnabled(bool enabled) {
  Pointers().SetMultiTouchEnabled(enabled);
}

}  // namespace Input
}  // namespace Engine
