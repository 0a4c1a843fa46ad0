/*
 * Turns changes in the object tree into component hooks by comparing the state each component last
 * reached with the state it should have now. Refreshing first settles the active flags of whole
 * subtrees, then visits the components, which enter or leave the runtime's per-phase lists as they
 * switch. Destruction marks everything first, then deactivates, then runs the destroy hooks. State
 * is recorded before the matching hook is called, so a hook that re-enters this code sees the step
 * as already done.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <vector>

namespace Engine {

namespace {

// A root object has no parent flag to inherit, so it counts as active only while it belongs to a
// loaded scene.
bool ParentActive(const SceneObject& o) {
  if (const SceneObject* p = o.Parent()) return p->ActiveInHierarchy();
  const Scene* s = o.GetScene();
  return s != nullptr && s->IsLoaded();
}

// Pre-order from an explicit stack (a deep chain must not exhaust the call stack).
void CollectPreOrder(SceneObject& o, std::vector<Ref<SceneObject>>& out) {
  out.emplace_back(&o);
  if (o.ChildCount() == 0) return;
  std::vector<SceneObject*> pending;
  // Children are pushed last to first so that the first is popped first. For children A and B, A
  // and its whole subtree come out before B.
  for (std::size_t i = o.ChildCount(); i-- > 0;) pending.push_back(&o.GetChild(i));
  while (!pending.empty()) {
    SceneObject* c = pending.back();
    pending.pop_back();
    if (c->IsDestroyed()) continue;
    out.emplace_back(c);
    for (std::size_t i = c->ChildCount(); i-- > 0;) pending.push_back(&c->GetChild(i));
  }
}

}  // namespace

Runtime* Lifecycle::RuntimeOf(const SceneObject& object) {
  const Scene* s = object.GetScene();
  return s ? &s->GetRuntime() : nullptr;
}

void Lifecycle::Refresh(SceneObject& root) {
  SceneObject* roots[] = {&root};
  RefreshAll(roots, 1);
}

void Lifecycle::RefreshAll(SceneObject* const* roots, std::size_t count) {
  std::vector<Ref<SceneObject>> objects;
  for (std::size_t i = 0; i < count; ++i) CollectPreOrder(*roots[i], objects);
  // Parents must precede their children here, because ParentActive reads the flag this loop has
  // just written for the parent.
  for (auto& ref : objects) {
    if (SceneObject* o = ref.Get()) o->_activeInHierarchy = o->_activeSelf && ParentActive(*o);
  }
  // Components are visited even where no flag changed: each one compares its own state, so a
  // nested change made by an earlier hook is never undone here.
  std::vector<Ref<Component>> components;
  for (auto& ref : objects) {
    SceneObject* o = ref.Get();
    if (o == nullptr) continue;
    components.clear();
    // The list is copied before any hook runs, since a hook may add components and so invalidate
    // iteration over the owner's own vector.
    for (auto& c : o->_components) components.emplace_back(c.get());
    for (auto& c : components)
      if (Component* comp = c.Get()) RefreshComponent(*comp);
  }
}

void Lifecycle::RefreshComponent(Component& c) {
  SceneObject& owner = *c._owner;
  Runtime* runtime = RuntimeOf(owner);
  if (!c.IsDestroyed() && owner._activeInHierarchy && !c._created) {
    // Set before the hook, so that a nested refresh from inside OnCreate cannot create the
    // component twice.
    c._created = true;
    if (runtime) runtime->OnBeforeCreate.Raise(c);
    c.OnCreate();
  }
  // Worked out after OnCreate, which may itself have disabled or destroyed the component. If a
  // nested call already activated it, _activeNow matches and nothing runs twice.
  bool desired = !c.IsDestroyed() && owner._activeInHierarchy && c._enabled;
  if (desired && !c._activeNow) {
    Activate(runtime, c);
  } else if (!desired && c._activeNow) {
    Deactivate(runtime, c);
  }
}

void Lifecycle::Activate(Runtime* runtime, Component& c) {
  c._activeNow = true;
  if (runtime) {
    for (int p = 0; p < PHASE_COUNT; ++p) {
      if (c._phaseUnused[p]) continue;
      // The slot is the index the next push_back will fill: with three entries in the list, the
      // component gets slot 3.
      c._phaseSlot[p] = static_cast<std::int32_t>(runtime->_phaseLists[p].size());
      runtime->_phaseLists[p].push_back(&c);
    }
    if (!c._started) runtime->_pendingStart.emplace_back(&c);
  }
  c.OnActivate();
}

void Lifecycle::Deactivate(Runtime* runtime, Component& c) {
  c._activeNow = false;
  ++c._activationSerial;
  if (runtime) {
    for (int p = 0; p < PHASE_COUNT; ++p) {
      std::int32_t slot = c._phaseSlot[p];
      if (slot < 0) continue;
      // The entry is nulled rather than erased, because erasing would shift later entries and make
      // the slots stored in their components wrong.
      runtime->_phaseLists[p][static_cast<std::size_t>(slot)] = nullptr;
      runtime->_phaseHasHoles[p] = true;
      c._phaseSlot[p] = -1;
    }
  }
  c.OnDeactivate();
}

void Lifecycle::DestroyTree(SceneObject& root) {
  if (root.IsDestroyed()) return;
  // Raw pointers are safe here: nothing is freed before the end of the frame.
  std::vector<SceneObject*> objects;
  std::vector<Ref<SceneObject>> refs;
  CollectPreOrder(root, refs);
  for (auto& r : refs)
    if (SceneObject* o = r.Get()) objects.push_back(o);
  // The whole tree is marked before the first hook, so no hook can find a part of it that still
  // looks alive.
  for (SceneObject* o : objects) {
    o->MarkDestroyed();
    for (auto& c : o->_components) c->MarkDestroyed();
  }
  Runtime* runtime = RuntimeOf(root);
  for (SceneObject* o : objects) {
    o->_activeInHierarchy = false;
    // Indexed with the size read again each time, so the loop stays valid if a hook changes the
    // component vector.
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (c._activeNow) Deactivate(runtime, c);
    }
  }
  for (SceneObject* o : objects) {
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      // Components that were never created get no OnDestroy, and the flag keeps the hook from
      // running a second time.
      if (c._created && !c._destroyHookDone) {
        c._destroyHookDone = true;
        c.OnDestroy();
      }
    }
  }
}

void Lifecycle::DestroyComponent(Component& c) {
  if (c.IsDestroyed()) return;
  // Marked before the hooks, so a nested destroy returns at once and a nested refresh cannot
  // reactivate the component.
  c.MarkDestroyed();
  Runtime* runtime = RuntimeOf(*c._owner);
  if (c._activeNow) Deactivate(runtime, c);
  if (c._created && !c._destroyHookDone) {
    c._destroyHookDone = true;
    c.OnDestroy();
  }
}

}  // namespace Engine
