#pragma once
// Pointer notifications for UI elements. A component that implements one of these interfaces
// receives it when the event system routes the event to its object (or to a child of it without a
// handler of its own: dispatch goes to the first active and enabled handler on the hit object or
// its parents).

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Engine::Ui {

// One pointer's event. Positions are window pixels, y up. Valid for the call only.
struct PointerEventData {
  int PointerId = 0;
  int Button = 0;                  // 0 for the first touch and the left mouse button
  Vec2 Position{0, 0};             // where the pointer is now (the release position on up and click)
  Vec2 Delta{0, 0};                // movement since the previous frame
  Vec2 PressPosition{0, 0};        // where the pointer went down
  Ref<SceneObject> PressedObject;  // the object whose handler received the down
  Ref<SceneObject> HitObject;      // the top-most raycast target under Position, if any
  bool Dragging = false;           // the pointer has moved since it went down
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Sent in every frame in which a pressed pointer moved, with that frame's delta; there is no
// start threshold.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine::Ui
