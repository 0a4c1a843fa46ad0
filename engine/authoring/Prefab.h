#pragma once
// Object templates ("prefabs"): a template file (the scene format, one root object) loaded once
// into a detached, dormant prototype hierarchy that receives no lifecycle hooks. Components refer
// to templates with std::shared_ptr<Prefab> fields (a path under assets/), loaded through the
// asset cache.
//
// Instantiate clones a prototype or a live object: the hierarchy, every object's name, tag,
// layer, active flag and local pose, and each component through its registered fields. References
// that point inside the cloned tree are remapped to the clone; references outside it and asset
// references stay shared. The clone is then attached, so injection, creation and activation of an
// active clone run inside the call. Components of unregistered types cannot be cloned: the call
// then logs an error naming them and makes nothing.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class TypeRegistry;

class Prefab : public Asset {
 public:
  Prefab();
  ~Prefab() override;

  // The prototype's root (dormant; never attach it, clone it with Instantiate).
  [[nodiscard]] SceneObject* Root() const { return _root.get(); }
  void SetRoot(std::unique_ptr<SceneObject> root);

 private:
  std::unique_ptr<SceneObject> _root;
};

struct InstantiateOptions {
  std::optional<Vec3> Position;  // world position; otherwise the template's local position
  std::optional<Quat> Rotation;  // world rotation; otherwise the template's local rotation
};

// Puts a detached clone where `options` ask, as seen from the parent it is about to join (null:
// a scene root). Instantiate does this itself; callers that attach clones themselves use it.
void ApplyInstantiatePose(SceneObject& clone, SceneObject* parent, const InstantiateOptions& options);

// A detached clone of `original` and its subtree (nullptr, with the error logged, on failure).
[[nodiscard]] std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original, const TypeRegistry& registry);

// Clones the template under `parent` (null: a root of the current runtime's active scene).
SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr, const InstantiateOptions& options = {});
// Clones the template as a root of `scene`.
SceneObject* Instantiate(const Prefab& prefab, Scene& scene, const InstantiateOptions& options = {});
// Clones a live (or template) object under `parent` (null: a root of the active scene).
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         const InstantiateOptions& options = {});
SceneObject* Instantiate(const SceneObject& original, Scene& scene, const InstantiateOptions& options = {});

}  // namespace Engine
