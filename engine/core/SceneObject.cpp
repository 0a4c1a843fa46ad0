/*
 * Moves ownership of objects and components between lists while keeping the _parent, _scene and
 * _owner back pointers in step. Attaching and reparenting follow one order: the owning list and
 * links change first, then the runtime is told through TouchHierarchy, and Lifecycle runs last, on
 * a finished hierarchy. Destroying leaves the unique_ptr in its list and queues a raw pointer in
 * the runtime's graveyard. The Component members at the end reach their runtime through the
 * owner's scene.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
// Objects in a scene are edited on their runtime's thread only (detached ones are anyone's).
bool OnSceneThread(const SceneObject& o, const char* edit) {
  const Scene* scene = o.GetScene();
  return scene == nullptr ||
         ENGINE_ASSERT(scene->GetRuntime().OnOwnThread(), "'{}': {} from another thread", o.Name(), edit);
}
}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Descendants are freed from a flat list, deepest first, rather than through nested destructors,
  // so a deep chain cannot exhaust the stack; each object still goes after everything under it.
  if (!_children.empty()) {
    std::vector<std::unique_ptr<SceneObject>*> slots;
    for (auto& c : _children)
      if (c) slots.push_back(&c);
    // Indexed because the list grows, and may reallocate, while it is walked. Children B and C,
    // with D under B, give B, C, D, which the reverse pass below frees as D, C, B.
    for (std::size_t i = 0; i < slots.size(); ++i) {
      for (auto& c : (*slots[i])->_children)
        if (c) slots.push_back(&c);
    }
    // An object's child slots are already null when it is freed, so its own destructor collects
    // nothing and the calls do not nest.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) (*it)->reset();
    _children.clear();
  }
  _components.clear();
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  return std::make_unique<SceneObject>(std::move(name));
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::Inert() {
  static SceneObject* inert = [] {
    auto* o = new SceneObject("(no object)");  // never freed: guarded lookups may hand it out until exit
    o->_activeSelf = false;
    o->MarkDestroyed();
    return o;
  }();
  return *inert;
}

Component& SceneObject::InertComponent() {
  static Component* inert = [] {
    auto* c = new Component();  // never freed, as Inert()
    c->_owner = &Inert();
    c->_enabled = false;
    c->MarkDestroyed();
    return c;
  }();
  return *inert;
}

SceneObject& SceneObject::GetChild(std::size_t index) const {
  if (!ENGINE_ASSERT(index < _children.size(), "child {} of '{}', which has {}", index, _name, _children.size()))
    return Inert();
  return *_children[index];
}

Component& SceneObject::GetComponentAt(std::size_t index) const {
  if (!ENGINE_ASSERT(index < _components.size(), "component {} of '{}', which has {}", index, _name,
                     _components.size()))
    return InertComponent();
  return *_components[index];
}

void SceneObject::AssignScene(Scene* scene) {
  // A subtree is always in one scene: a walk of the whole subtree, from a list (no recursion).
  if (_children.empty()) {
    _scene = scene;
    return;
  }
  std::vector<SceneObject*> pending{this};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    o->_scene = scene;
    for (auto& child : o->_children) pending.push_back(child.get());
  }
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  (void)OnSceneThread(*this, "AddChild");
  SceneObject& c = *child;
  c._parent = this;
  _children.push_back(std::move(child));
  c._transform.MarkDirty();
  // Skipped when both sides already agree, as when a detached object joins a detached parent; that
  // saves a walk of the child's subtree.
  if (c._scene != _scene) c.AssignScene(_scene);
  if (_scene != nullptr) _scene->GetRuntime().TouchHierarchy();
  // Ownership has already passed to this object, so the child cannot be handed back; it is marked
  // destroyed as well, and the returned reference still points to a real object.
  if (IsDestroyed()) {
    Log::Error("SceneObject.AddChild: '{}' is destroyed; its new child '{}' goes with it", _name, c._name);
    Lifecycle::DestroyTree(c);
  } else if (_scene != nullptr || c._activeInHierarchy) {
    // A dormant subtree joining a detached parent stays dormant: nothing to refresh (building a
    // file's objects attaches each one once, and must not walk the subtrees again and again).
    Lifecycle::Refresh(c);
  }
  return c;
}

void SceneObject::Destroy(SceneObject* object) {
  if (object == nullptr || object->IsDestroyed() || !OnSceneThread(*object, "Destroy")) return;
  Lifecycle::DestroyTree(*object);
  // Only the top object is queued, since it owns everything below it. A detached object has no
  // runtime to queue it, so its memory stays with whatever holds its unique_ptr.
  if (object->_scene != nullptr) {
    object->_scene->GetRuntime()._graveyard.push_back(object);
    object->_scene->GetRuntime().TouchHierarchy();
  }
}

void SceneObject::DestroyComponent(Component* component) {
  if (component == nullptr || component->IsDestroyed() || !OnSceneThread(component->Owner(), "DestroyComponent"))
    return;
  Lifecycle::DestroyComponent(*component);
  if (Scene* s = component->_owner->_scene) {
    s->GetRuntime()._componentGraveyard.push_back(component);
    s->GetRuntime().TouchHierarchy();
  }
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject.SetLayer: layer {} of '{}' is outside [0, 31]; kept {}", layer, _name, _layer);
    return;
  }
  _layer = layer;
}

void SceneObject::SetActive(bool active) {
  if (IsDestroyed() || _activeSelf == active || !OnSceneThread(*this, "SetActive")) return;
  _activeSelf = active;
  Lifecycle::Refresh(*this);
}

// The list whose unique_ptr owns this object. The parent is tested first because children carry a
// _scene too, though only roots sit in the scene's list. Null means a detached root, which is
// owned from outside the hierarchy and so cannot be moved or reordered here.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::OwningList() {
  if (_parent != nullptr) return &_parent->_children;
  if (_scene != nullptr) return &_scene->_roots;
  return nullptr;
}

// All refusals come before the first change, so a refused call leaves the hierarchy as it was.
// After them the object moves between owning lists, its subtree takes the new scene, the pose is
// restored if asked for, and the lifecycle is refreshed.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (!OnSceneThread(*this, "SetParent") || (parent != nullptr && !OnSceneThread(*parent, "SetParent"))) return;
  if (IsDestroyed() || (parent != nullptr && parent->IsDestroyed())) {
    Log::Error("SceneObject.SetParent: '{}' or its new parent is destroyed", _name);
    return;
  }
  // Nothing moves in this case, not even the sibling position. A detached root given a null parent
  // also ends here, without an error.
  if (parent == _parent) return;
  // An object's components sit in its runtime's frame lists: they cannot move to another runtime.
  if (parent != nullptr && parent->_scene != nullptr && _scene != nullptr &&
      !ENGINE_ASSERT(&parent->_scene->GetRuntime() == &_scene->GetRuntime(),
                     "'{}' cannot move under '{}', which belongs to another runtime", _name, parent->_name))
    return;
  // Such a move would make the subtree own itself through its unique_ptrs and cut it off from the
  // scene. IsChildOf is false for the object itself, hence the separate test.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("SceneObject.SetParent: '{}' cannot become a child of itself or of its descendant '{}'", _name,
               parent->_name);
    return;
  }
  std::vector<std::unique_ptr<SceneObject>>* from = OwningList();
  if (from == nullptr) {
    Log::Error("SceneObject.SetParent: '{}' is a detached root; attach it with AddChild or Scene::AddRoot", _name);
    return;
  }
  // Kept because AssignScene overwrites _scene, and the runtime being left still has to be told.
  Scene* const fromScene = _scene;
  Scene* targetScene = parent ? parent->_scene : _scene;
  // Reached by a child inside a detached tree: its parent owns it, but there is no root list to
  // move it to.
  if (parent == nullptr && targetScene == nullptr) {
    Log::Error("SceneObject.SetParent: '{}' has no scene to become a root of", _name);
    return;
  }
  // Read while the old parent is still linked; once _parent changes, the same calls would no
  // longer describe the old pose.
  Vec3 worldPosition = _transform.Position();
  Quat worldRotation = _transform.Rotation();
  Vec3 worldScale = _transform.LossyScale();

  auto it = std::find_if(from->begin(), from->end(), [this](const auto& p) { return p.get() == this; });
  // The local pointer keeps the object alive between the two lists. Only the pointer moves, so
  // `this` and outside references stay valid.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from->erase(it);
  _parent = parent;
  if (parent != nullptr) {
    parent->_children.push_back(std::move(self));
  } else {
    targetScene->_roots.push_back(std::move(self));
  }
  AssignScene(targetScene);
  // Both sides changed: the one it left (moved under a detached parent, it may be freed with that
  // parent before the frame ends) and the one it joined.
  if (fromScene != nullptr) fromScene->GetRuntime().TouchHierarchy();
  if (targetScene != nullptr && targetScene != fromScene) targetScene->GetRuntime().TouchHierarchy();
  _transform.MarkDirty();
  if (worldPositionStays) {
    _transform.SetRotation(worldRotation);
    _transform.SetPosition(worldPosition);
    Vec3 parentScale = parent ? parent->_transform.LossyScale() : Vec3(1.0f);
    Vec3 local = worldScale;
    // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
    // An axis where the parent's scale is 0 cannot be divided and takes the world value as its
    // local one.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    _transform.SetLocalScale(local);
  }
  Lifecycle::Refresh(*this);
}

// Returns 0 for a detached root as well as for a first sibling, so 0 alone does not prove there is
// a list. The const_cast only serves to call OwningList; nothing is changed.
std::size_t SceneObject::SiblingIndex() const {
  const std::vector<std::unique_ptr<SceneObject>>* list = const_cast<SceneObject*>(this)->OwningList();
  if (list == nullptr) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return i;
  return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  std::vector<std::unique_ptr<SceneObject>>* list = OwningList();
  if (list == nullptr) return;
  std::size_t current = SiblingIndex();
  // The list holds at least this object, so size() - 1 cannot wrap. Larger indices mean the last
  // place.
  index = std::min(index, list->size() - 1);
  std::unique_ptr<SceneObject> self = std::move((*list)[current]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(current));
  // The index is the final position, counted after the removal: in A B C D, moving A to 2 leaves B
  // C D and then gives B C A D.
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  if (_scene != nullptr) _scene->GetRuntime().TouchHierarchy();
}

// Walks down one name at a time and commits to the first live child that matches, without going
// back: if two children are named "Arm", only the first is searched for "Hand". An empty path
// returns this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // "Arm/Hand" leaves "Hand" for the next round, and the last part leaves nothing, which ends
    // the loop. A trailing slash leaves nothing too, so "Arm/" finds the same object as "Arm".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& c : current->_children) {
      if (!c->IsDestroyed() && c->_name == part) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = _parent; p != nullptr; p = p->_parent)
    if (p == &ancestor) return true;
  return false;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->_parent != nullptr) o = o->_parent;
  return *o;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  (void)OnSceneThread(*this, "AddComponent");
  Component& c = *component;
  c._owner = this;
  _components.push_back(std::move(component));
  if (_scene != nullptr) _scene->GetRuntime().TouchHierarchy();
  // The component is already stored, so the returned reference is valid, but marking it destroyed
  // makes lookups by type skip it, and RefreshComponent is not called.
  if (IsDestroyed()) {
    Log::Error("SceneObject.AddComponent: '{}' is destroyed; the component is never created", _name);
    c.MarkDestroyed();
    return c;
  }
  Lifecycle::RefreshComponent(c);
  return c;
}

// --- Component members that need SceneObject ---------------------------------------------------

Transform& Component::GetTransform() const {
  return _owner->GetTransform();
}

// The owner's scene decides; _activeIn answers only when there is no owner or the owner is in no
// scene. The result can be null, which GetRuntime asserts against.
Runtime* Component::FindRuntime() const {
  Scene* scene = _owner != nullptr ? _owner->GetScene() : nullptr;
  return scene != nullptr ? &scene->GetRuntime() : _activeIn;
}

Runtime& Component::GetRuntime() const {
  Runtime* runtime = FindRuntime();
  if (!ENGINE_ASSERT(runtime != nullptr, "a component of '{}' asked for its runtime outside any scene",
                     _owner != nullptr ? _owner->Name() : std::string("(no owner)"))) {
    // A reference must be returned even when the assertion fails and execution goes on, so the
    // current runtime stands in.
    return Runtime::Current();
  }
  return *runtime;
}
const std::string& Component::Name() const {
  return _owner->Name();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Without an owner only the flag is recorded; SceneObject::AddComponent calls RefreshComponent
  // once the component is attached to a live object.
  if (_owner != nullptr) Lifecycle::RefreshComponent(*this);
}

}  // namespace Engine
