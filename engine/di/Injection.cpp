/*
 * Injects components from a container through the type registry, singly or for a whole detached
 * tree. The tree pass notes the components it visits in a map kept on the container, and
 * TakeEarlyInjection removes a component's entry when asked about it.
 */
#include "engine/di/Injection.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace Engine::Di {

namespace {

void PruneDead(Container::EarlyInjections& injected) {
  for (auto it = injected.begin(); it != injected.end();) {
    it = it->second.Get() == nullptr ? injected.erase(it) : std::next(it);
  }
}

// Pre-order from an explicit stack: a deep chain must not exhaust the stack.
void InjectSubtree(SceneObject& root, Container& container, Container::EarlyInjections& injected) {
  std::vector<SceneObject*> pending{&root};
  while (!pending.empty()) {
    SceneObject& object = *pending.back();
    pending.pop_back();
    // Skipping here leaves out the whole subtree, since children are pushed only at the end of the
    // loop body.
    if (!object.ActiveSelf() || object.IsDestroyed()) continue;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& c = object.GetComponentAt(i);
      if (c.IsDestroyed()) continue;
      InjectComponent(c, container);
      // Recorded even when injection failed, so the failure is not repeated at creation.
      injected[&c] = Ref<Component>(&c);
    }
    // Pushed last to first: with children A and B, A is popped first and its subtree finishes
    // before B.
    for (std::size_t i = object.ChildCount(); i-- > 0;) pending.push_back(&object.GetChild(i));
  }
}

}  // namespace

bool InjectComponent(Component& component, Container& container) {
  try {
    container.Registry().InjectInto(component, container);
    return true;
  } catch (const std::exception& e) {
    Log::Error("Injection of '{}' on '{}' failed: {}", container.NameOf(std::type_index(typeid(component))),
               component.Owner().Name(), e.what());
    return false;
  }
}

void InjectTree(SceneObject& root, Container& container) {
  Container::EarlyInjections& injected = container.EarlyInjected();
  PruneDead(injected);
  InjectSubtree(root, container, injected);
}

bool TakeEarlyInjection(Component& component, Container& container) {
  auto& injected = container.EarlyInjected();
  auto it = injected.find(&component);
  if (it == injected.end()) return false;
  // An address may be reused after its component died, so the Ref must still yield this very
  // component.
  bool same = it->second.Get() == &component;
  injected.erase(it);
  return same;
}

}  // namespace Engine::Di
