/*
 * Runs the opening and closing of one window through an animation component on its own object.
 * OnCreate caches that component; CloseWindow then hands it the callback or runs the callback at
 * once, and ReplayOpening starts the opening again. The closing flag set here stays until
 * MarkOpened.
 */
#include "game/ui/windows/Window.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/ui/windows/IWindowAnimation.h"

#include <vector>

namespace DarirUreDuvideder::UserInterfaceManager {

void Window::OnCreate() {
  std::vector<Engine::Component*> components;
  Owner().GetComponents(components);
  for (Engine::Component* component : components) {
    if (dynamic_cast<IWindowAnimation*>(component) != nullptr) {
      _anim = component;
      return;
    }
  }
}

IWindowAnimation* Window::Animation() const {
  // The interface is not a Component, so the reference is kept as one and cast back here; a null
  // reference casts to null.
  return dynamic_cast<IWindowAnimation*>(_anim.Get());
}

void Window::CloseWindow(std::function<void()> action) {
  // Set before the callback can run: a callback run at once may reopen this window, and MarkOpened
  // must clear the flag after it is set.
  _closing = true;
  IWindowAnimation* anim = Owner().ActiveInHierarchy() ? Animation() : nullptr;
  if (anim != nullptr) {
    anim->CloseWindow(std::move(action));
    return;
  }
  // Hidden already (or never shown): there is no closing to wait for.
  if (action) action();
}

void Window::ReplayOpening() {
  if (!Owner().ActiveInHierarchy()) return;
  if (IWindowAnimation* anim = Animation()) anim->OpenWindow();
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
