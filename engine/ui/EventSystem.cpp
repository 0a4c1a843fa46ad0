#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine::Ui {

namespace {

template <class I>
Component* FindHandler(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->GetComponentAt(i);
      if (!c.IsDestroyed() && c.IsActiveAndEnabled() && dynamic_cast<I*>(&c) != nullptr) return &c;
    }
  }
  return nullptr;
}

// The handler behind a Ref, if it is still there and still listening.
template <class I>
I* Live(const Ref<Component>& ref) {
  Component* c = ref.Get();
  if (c == nullptr || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<I*>(c);
}

}  // namespace

// Created before this service, the pointer input and the UI system outlive it.
EventSystem::EventSystem(Runtime& runtime)
    : _runtime(runtime), _ui(runtime.Service<UiSystem>()), _input(runtime.Service<PointerInput>()) {
  _handler = _runtime.AddPhaseHandler(FramePhase::UiEvents, [this] {
    _frame.clear();
    if (_source) {
      _source(_frame);
    } else {
      for (const PointerState& p : _input.Pointers())
        _frame.push_back({p.Id, p.Position, p.Delta, p.Pressed, p.Released, p.Held});
    }
    Process(_frame);
  });
}

EventSystem::~EventSystem() {
  _runtime.RemovePhaseHandler(_handler);
}

Graphic* EventSystem::RaycastTopmost(Vec2 pixel) {
  return _ui.RaycastTopmost(pixel);
}

SceneObject* EventSystem::PressedObject(int pointerId) const {
  for (const auto& t : _tracked)
    if (t.Id == pointerId) return t.Pressed.Get();
  return nullptr;
}

EventSystem::Tracked* EventSystem::Find(int id) {
  for (auto& t : _tracked)
    if (t.Id == id) return &t;
  return nullptr;
}

void EventSystem::Process(const std::vector<PointerSample>& pointers) {
  _seen.clear();
  for (const PointerSample& sample : pointers) {
    if (!Math::IsFinite(sample.Position) || !Math::IsFinite(sample.Delta)) {
      Log::Error("EventSystem: dropped pointer {} with a non-finite position or delta", sample.Id);
      _seen.push_back(sample.Id);  // a bad sample is not a lost pointer
      continue;
    }
    _seen.push_back(sample.Id);
    if (sample.PressedThisFrame) {
      // A press without the release of the previous one: finish the old press first.
      if (Tracked* stale = Find(sample.Id)) Release(*stale, stale->LastPosition);
      Press(sample);
    } else if (Tracked* tracked = Find(sample.Id); tracked != nullptr && (sample.Held || sample.ReleasedThisFrame)) {
      Move(*tracked, sample);
    }
    if (sample.ReleasedThisFrame) {
      if (Tracked* tracked = Find(sample.Id)) Release(*tracked, sample.Position);
    }
  }
  // Pointers gone from the list without a release are released where they were last seen.
  for (std::size_t i = 0; i < _tracked.size();) {
    if (std::find(_seen.begin(), _seen.end(), _tracked[i].Id) == _seen.end()) {
      Release(_tracked[i], _tracked[i].LastPosition);
      continue;  // Release erased it
    }
    ++i;
  }
}

PointerEventData EventSystem::MakeData(const Tracked& tracked, Vec2 position, Vec2 delta) const {
  PointerEventData data;
  data.PointerId = tracked.Id;
  data.Position = position;
  data.Delta = delta;
  data.PressPosition = tracked.PressPosition;
  data.PressedObject = tracked.Pressed;
  data.Dragging = tracked.Dragging;
  return data;
}

void EventSystem::Press(const PointerSample& sample) {
  Graphic* hit = _ui.RaycastTopmost(sample.Position);
  if (hit == nullptr) return;
  SceneObject* hitObject = &hit->Owner();
  Component* down = FindHandler<IPointerDownHandler>(hitObject);
  Component* click = FindHandler<IPointerClickHandler>(hitObject);

  Tracked t;
  t.Id = sample.Id;
  t.PressPosition = sample.Position;
  t.LastPosition = sample.Position;
  t.Pressed = down != nullptr ? &down->Owner() : (click != nullptr ? &click->Owner() : hitObject);
  t.Up = FindHandler<IPointerUpHandler>(hitObject);
  t.Click = click;
  t.Drag = FindHandler<IDragHandler>(hitObject);
  t.BeginDrag = FindHandler<IBeginDragHandler>(hitObject);
  t.EndDrag = FindHandler<IEndDragHandler>(hitObject);
  Ref<Component> downRef = down;
  _tracked.push_back(std::move(t));

  PointerEventData data = MakeData(_tracked.back(), sample.Position, {0, 0});
  data.HitObject = hitObject;
  // The handler may create or destroy anything; only the Ref is trusted afterwards.
  if (auto* handler = Live<IPointerDownHandler>(downRef)) handler->OnPointerDown(data);
}

void EventSystem::Move(Tracked& tracked, const PointerSample& sample) {
  tracked.LastPosition = sample.Position;
  if (sample.Delta == Vec2(0, 0)) return;
  int id = tracked.Id;
  if (!tracked.Dragging) {
    tracked.Dragging = true;
    Ref<Component> begin = tracked.BeginDrag;
    if (auto* handler = Live<IBeginDragHandler>(begin))
      handler->OnBeginDrag(MakeData(tracked, sample.Position, sample.Delta));
  }
  // A handler may have pressed or released pointers through re-entrant code; look the entry up again.
  Tracked* current = Find(id);
  if (current == nullptr) return;
  Ref<Component> drag = current->Drag;
  if (auto* handler = Live<IDragHandler>(drag)) handler->OnDrag(MakeData(*current, sample.Position, sample.Delta));
}

void EventSystem::Release(Tracked& tracked, Vec2 position) {
  // Take the entry out first: handlers may start new presses that push into _tracked.
  Tracked t = std::move(tracked);
  _tracked.erase(_tracked.begin() + (&tracked - _tracked.data()));  // NOLINT(bugprone-use-after-move): only its address
  t.LastPosition = position;

  PointerEventData data = MakeData(t, position, {0, 0});
  Graphic* hit = _ui.RaycastTopmost(position);
  if (hit != nullptr) data.HitObject = &hit->Owner();
  if (auto* handler = Live<IPointerUpHandler>(t.Up)) handler->OnPointerUp(data);

  if (t.Click.Get() != nullptr) {
    // Looked up again after the up handler ran, which may have changed what is under the pointer.
    Graphic* over = _ui.RaycastTopmost(position);
    Component* clickOver = over != nullptr ? FindHandler<IPointerClickHandler>(&over->Owner()) : nullptr;
    if (clickOver != nullptr && clickOver == t.Click.Get()) {
      if (auto* handler = Live<IPointerClickHandler>(t.Click)) handler->OnPointerClick(data);
    }
  }
  if (t.Dragging) {
    if (auto* handler = Live<IEndDragHandler>(t.EndDrag)) handler->OnEndDrag(data);
  }
}

}  // namespace Engine::Ui
