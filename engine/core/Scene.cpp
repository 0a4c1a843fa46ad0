/*
 * Takes ownership of root objects and tears them down with the scene. New roots go through one
 * path: AttachRoot stores the object and links its subtree to this scene, then AddRoot calls
 * Lifecycle::Refresh, which so works on an object already in place. Lookups by index and by path
 * read the same root list.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : _runtime(&runtime), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
  // Cleared first, so code run by DestroyTree already reads IsLoaded() as false.
  _loaded = false;
  for (auto& root : _roots) Lifecycle::DestroyTree(*root);
  _roots.clear();
  _extensions.clear();
}

SceneObject& Scene::CreateObject(std::string name) {
  return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Scene::AttachRoot(std::unique_ptr<SceneObject> object) {
  SceneObject& o = *object;
  o._parent = nullptr;
  _roots.push_back(std::move(object));
  o.AssignScene(this);
  _runtime->TouchHierarchy();
  o._transform.MarkDirty();
  return o;
}

SceneObject& Scene::GetRoot(std::size_t index) const {
  if (!ENGINE_ASSERT(index < _roots.size(), "root {} of scene '{}', which has {}", index, _name, _roots.size()))
    return SceneObject::Inert();
  return *_roots[index];
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  (void)ENGINE_ASSERT(_runtime->OnOwnThread(), "scene '{}' edited from another thread", _name);
  SceneObject& o = AttachRoot(std::move(object));
  if (!o.IsDestroyed()) Lifecycle::Refresh(o);
  return o;
}

SceneObject* Scene::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : _roots) {
    if (r->IsDestroyed() || r->Name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name: when the rest of the path is missing under this one, the next match
    // is tried.
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace Engine
