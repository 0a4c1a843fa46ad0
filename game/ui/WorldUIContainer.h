#pragma once
// World labels: screen-space UI that follows objects in the world.
//
//   BaseWorldUITarget   on a world object; asks the container for a view made from its template
//   BaseWorldUIView     on the label (a UI element); knows its target
//   WorldUIContainer    the scene's list of views (one instance, bound by WorldUIInstaller)
//   WorldUIRenderer     on a full-screen canvas; parents the views under itself and places them
//
// Who owns what: the container holds weak handles; each view's object is owned by the scene
// (under the renderer's object once the renderer has seen it). A view lives until the renderer
// finds its target gone: then it is destroyed and leaves the list. A view whose target is only
// inactive stays in the list, hidden. Nothing leaves the list while no renderer runs.
//
// Frame: the renderer works in the late phase, after tweens, animation and the cameras have moved
// things, so a label sits where its target is drawn in the same frame.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"

#include <vector>

namespace Engine::Di {
class Instantiator;
}

namespace DarirUreDuvideder::WorldUI {

class BaseWorldUITarget;
class BaseWorldUIView;
class WorldUIRenderer;

class WorldUIContainer {
 public:
  using Inject = Engine::Di::Ctor<Engine::Di::Instantiator&>;
  explicit WorldUIContainer(Engine::Di::Instantiator& instantiator);

  // Raised with each view AddView made, after the view knows its target.
  Engine::Callback<BaseWorldUIView&> onViewAdded;  // NOLINT(readability-identifier-naming): events take on/On

  // Views in the order they were added (entries may be dead until the next CheckDeleted).
  [[nodiscard]] const std::vector<Engine::Ref<BaseWorldUIView>>& ViewList() const { return _viewList; }
  // The renderer that placed itself last; null when none has or it is gone.
  [[nodiscard]] WorldUIRenderer* Renderer() const;
  void SetRenderer(WorldUIRenderer* renderer);

  // Makes a view from `viewTemplate` (a template's component, or a live one) with injection from
  // this container, as a root of the active scene; tells it its target, initialises it, lists it
  // and raises onViewAdded. Returns the view, or null (logged) when the template cannot be cloned.
  BaseWorldUIView* AddView(BaseWorldUITarget& target, const BaseWorldUIView& viewTemplate);
  // Destroys the views whose target is gone and drops them from the list, keeping the order of
  // the others. Views destroyed by someone else are dropped too (with an error line).
  void CheckDeleted();

 private:
  std::vector<Engine::Ref<BaseWorldUIView>> _viewList;
  Engine::Ref<WorldUIRenderer> _renderer;
  Engine::Di::Instantiator* _container;
};

}  // namespace DarirUreDuvideder::WorldUI
