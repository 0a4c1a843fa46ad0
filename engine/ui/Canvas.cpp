/*
 * Finds a canvas's place in the hierarchy and its scale against the window, and ties its active
 * life to UiSystem. Activation registers it there; deactivation unregisters it through the pointer
 * kept in between. Scale and screen size are computed on each call, so no cached value has to
 * follow a window resize.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine::Ui {

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, since this object's own canvas would otherwise end the search.
  for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler != nullptr ? scaler->ComputeScaleFactor(ScreenSize()) : 1.0f;
}

Vec2 Canvas::ScreenSize() const {
  const Scene* scene = Owner().GetScene();
  if (scene == nullptr) return {0, 0};
  const auto& screen = scene->GetRuntime().Screen;
  return {static_cast<float>(std::max(screen.Width, 0)), static_cast<float>(std::max(screen.Height, 0))};
}

void Canvas::OnActivate() {
  Runtime& runtime = GetRuntime();
  _system = &runtime.Service<UiSystem>();
  _system->AddCanvas(*this);
  // A canvas takes pointer events without further setup: the event system starts with the first.
  (void)runtime.Service<EventSystem>();
}

void Canvas::OnDeactivate() {
  // Drops the last built frame, so an inactive canvas holds no stale drawing.
  _drawList.Clear();
  if (_system != nullptr) _system->RemoveCanvas(*this);
  _system = nullptr;
}

}  // namespace Engine::Ui
