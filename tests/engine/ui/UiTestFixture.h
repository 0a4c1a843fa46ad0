#pragma once
// A runtime with a 540 x 960 window and helpers to build canvases and elements and to feed one
// frame of pointer samples through the event system.

#include "engine/input/PointerInput.h"
#include "engine/ui/Ui.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace Engine::Ui::Testing {

class UiTest : public Engine::Testing::RuntimeTest {
 protected:
  UiTest() {
    runtime->Screen = {540, 960};
    events = &runtime->Service<EventSystem>();
    events->SetPointerSource([this](std::vector<PointerSample>& out) { out = pending; });
  }

  // A root canvas with the game's 1080 x 1920 reference layout (scale 0.5 in a 540 x 960 window).
  Canvas& MakeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
    SceneObject& o = ActiveScene().CreateObject(name);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    o.AddComponent<CanvasScaler>();
    return canvas;
  }

  // An element with point anchors at `anchor`, centred pivot, placed at `position` with `size`.
  template <class... Components>
  RectTransform& MakeElement(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                             Vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    (o.AddComponent<Components>(), ...);
    return rect;
  }

  // Runs one frame in which the pointer list is `samples`.
  void PointerFrame(std::vector<PointerSample> samples) {
    pending = std::move(samples);
    Frames(1);
    pending.clear();
  }
  static PointerSample Down(Vec2 at, int id = 0) { return {id, at, {0, 0}, true, false, true}; }
  static PointerSample Held(Vec2 at, Vec2 delta, int id = 0) { return {id, at, delta, false, false, true}; }
  static PointerSample Up(Vec2 at, Vec2 delta = {0, 0}, int id = 0) { return {id, at, delta, false, true, false}; }

  EventSystem* events = nullptr;
  std::vector<PointerSample> pending;
};

// Records every pointer notification it receives, as "Name:Event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler,
                 public IBeginDragHandler,
                 public IEndDragHandler {
 public:
  static inline std::vector<std::string>* Log = nullptr;
  std::vector<PointerEventData> Drags;
  PointerEventData LastUp;

  void OnPointerDown(const PointerEventData&) override { Note("Down"); }
  void OnPointerUp(const PointerEventData& d) override {
    LastUp = d;
    Note("Up");
  }
  void OnPointerClick(const PointerEventData&) override { Note("Click"); }
  void OnDrag(const PointerEventData& d) override {
    Drags.push_back(d);
    Note("Drag");
  }
  void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
  void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }

 private:
  void Note(const char* what) {
    if (Log != nullptr) Log->push_back(Owner().Name() + ":" + what);
  }
};

}  // namespace Engine::Ui::Testing
