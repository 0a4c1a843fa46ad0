/*
 * Makes world label views and retires them. AddView clones the template's whole object, finds the
 * matching view component on the clone, initialises it and lists it; CheckDeleted later takes out
 * the entries whose view is gone or reports itself deleted. Between those calls the list may hold
 * dead handles, so readers must test each one.
 */
#include "game/ui/WorldUIContainer.h"

#include "engine/core/Log.h"
#include "engine/di/Instantiator.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWorldUITarget.h"
#include "game/ui/BaseWorldUIView.h"
#include "game/ui/WorldUIRenderer.h"

namespace DarirUreDuvideder::WorldUI {

namespace {

// The clone's counterpart of `original`: the component at the same place on the cloned root
// (cloning keeps component order), so a template with several views gives the one referred to.
BaseWorldUIView* Counterpart(const Engine::SceneObject& clone, const BaseWorldUIView& original) {
  const Engine::SceneObject& source = original.Owner();
  // A view that is component 2 of the template is looked up as component 2 of the clone; the
  // second bound covers a clone with fewer components, and a component of another type there gives
  // null.
  for (std::size_t i = 0; i < source.ComponentCount() && i < clone.ComponentCount(); ++i) {
    if (&source.GetComponentAt(i) == &original) return dynamic_cast<BaseWorldUIView*>(&clone.GetComponentAt(i));
  }
  return nullptr;
}

}  // namespace

WorldUIContainer::WorldUIContainer(Engine::Di::Instantiator& instantiator) : _container(&instantiator) {}

WorldUIRenderer* WorldUIContainer::Renderer() const {
  return _renderer.Get();
}
void WorldUIContainer::SetRenderer(WorldUIRenderer* renderer) {
  _renderer = renderer;
}

BaseWorldUIView* WorldUIContainer::AddView(BaseWorldUITarget& target, const BaseWorldUIView& viewTemplate) {
  Engine::SceneObject* clone = _container->Instantiate(viewTemplate.Owner());
  if (clone == nullptr) {
    Engine::Log::Error("WorldUIContainer: the view template of '{}' could not be made", target.Name());
    return nullptr;
  }
  BaseWorldUIView* view = Counterpart(*clone, viewTemplate);
  if (view == nullptr || view->IsDestroyed()) {
    Engine::Log::Error("WorldUIContainer: the copy of '{}' for '{}' lost its view", viewTemplate.Name(), target.Name());
    // The clone is not listed yet, so CheckDeleted would never reach it; it has to be destroyed
    // here.
    Engine::SceneObject::Destroy(clone);
    return nullptr;
  }
  if (view->GetComponent<Engine::Ui::RectTransform>() == nullptr)
    Engine::Log::Error("WorldUIContainer: view '{}' has no RectTransform; it cannot follow '{}' on screen",
                       view->Name(), target.Name());
  // Initialised and listed before the event, so a handler gets a view that has its target and can
  // find it in ViewList.
  view->Init(target);
  _viewList.emplace_back(view);
  onViewAdded.Raise(*view);
  return view;
}

void WorldUIContainer::CheckDeleted() {
  // The index moves on only past a kept entry: after erasing entry 1 of three, the former entry 2
  // sits at 1 and is checked next.
  for (std::size_t i = 0; i < _viewList.size();) {
    BaseWorldUIView* view = _viewList[i].Get();
    if (view == nullptr) {
      Engine::Log::Error("WorldUIContainer: a view was destroyed outside the container; dropped from the list");
      _viewList.erase(_viewList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (view->IsDeleted()) {
      Engine::SceneObject::Destroy(&view->Owner());
      _viewList.erase(_viewList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace DarirUreDuvideder::WorldUI
