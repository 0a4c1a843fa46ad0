/*
 * Cloning runs in two passes: the first rebuilds the hierarchy with freshly made components and
 * records which original belongs to which clone, the second copies field values through that
 * record. The Instantiate overloads all go through CloneDetached with the global registry and then
 * Attach, which poses the clone while it is still detached and hands it to a parent or a scene. A
 * failed step is logged and comes back as null.
 */
#include "engine/authoring/Prefab.h"

#include "engine/authoring/Authoring.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Constructor and destructor are defined here because the header only forward-declares
// SceneObject, and unique_ptr needs the complete type to destroy it.
Prefab::Prefab() = default;
Prefab::~Prefab() = default;

void Prefab::SetRoot(std::unique_ptr<SceneObject> root) {
  _root = std::move(root);
}

namespace {

// One original and clone pair waiting for the field pass. The pointers own nothing, so both trees
// must stay alive until that pass ends.
struct ClonedComponent {
  const Component* From;
  Component* To;
  const TypeInfo* Type;
};

struct CloneBuild {
  const TypeRegistry& Registry;
  CloneContext Context;
  std::vector<ClonedComponent> Components;
  std::vector<std::string> Unclonable;
};

void CopyOne(const SceneObject& from, SceneObject& to, CloneBuild& build) {
  build.Context.Map(from, to);
  to.SetTag(from.Tag());
  to.SetLayer(from.Layer());
  to.SetActive(from.ActiveSelf());
  const Transform& t = from.GetTransform();
  to.GetTransform().SetLocalPose(t.LocalPosition(), t.LocalRotation());
  to.GetTransform().SetLocalScale(t.LocalScale());

  for (std::size_t i = 0; i < from.ComponentCount(); ++i) {
    const Component& component = from.GetComponentAt(i);
    if (component.IsDestroyed()) continue;
    const TypeInfo* type = build.Registry.TypeOf(component);
    // A registered type without a factory is treated like an unregistered one. The loop goes on
    // after recording the name, so the final error lists every such component and not just the
    // first.
    if (type == nullptr || !type->CreateComponent) {
      build.Unclonable.push_back(type != nullptr ? type->Name : std::string(typeid(component).name()));
      continue;
    }
    Component& clone = to.AddComponent(type->CreateComponent());
    build.Context.Map(component, clone);
    build.Components.push_back({&component, &clone, type});
  }
}

// The whole subtree, pre-order, from an explicit stack (a deep chain must not exhaust the stack).
void CopyObject(const SceneObject& from, SceneObject& to, CloneBuild& build) {
  std::vector<std::pair<const SceneObject*, SceneObject*>> pending{{&from, &to}};
  while (!pending.empty()) {
    // The pair is copied out before the pop, because the emplace_back below may reallocate the
    // vector.
    auto [original, clone] = pending.back();
    pending.pop_back();
    CopyOne(*original, *clone, build);
    const std::size_t first = pending.size();
    for (std::size_t i = 0; i < original->ChildCount(); ++i) {
      const SceneObject& child = original->GetChild(i);
      if (child.IsDestroyed()) continue;
      pending.emplace_back(&child, &clone->AddChild(SceneObject::CreateDetached(child.Name())));
    }
    // With X pending and children A and B, the stack goes from X, A, B to X, B, A, so A is popped
    // next. Sibling order in the clone doesn't depend on this: AddChild has already run in the
    // original order.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());  // first child next
  }
}

SceneObject* Attach(std::unique_ptr<SceneObject> clone, SceneObject* parent, Scene* scene,
                    const InstantiateOptions& options) {
  if (!clone) return nullptr;
  // The pose is set before attaching, because attaching runs the lifecycle hooks and they should
  // see the final position.
  ApplyInstantiatePose(*clone, parent, options);
  if (parent != nullptr) return &parent->AddChild(std::move(clone));
  if (scene == nullptr) {
    if (!Runtime::HasCurrent()) {
      Log::Error("Instantiate: no runtime to put '{}' in", clone->Name());
      return nullptr;
    }
    scene = &Runtime::Current().ActiveScene();
  }
  return &scene->AddRoot(std::move(clone));
}

const SceneObject* PrototypeOf(const Prefab& prefab) {
  if (prefab.Root() == nullptr) Log::Error("Instantiate: template '{}' has no objects", prefab.AssetPath());
  return prefab.Root();
}

}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original, const TypeRegistry& registry) {
  if (original.IsDestroyed()) {
    Log::Error("Instantiate: '{}' is destroyed", original.Name());
    return nullptr;
  }
  CloneBuild build{registry, CloneContext(registry), {}, {}};
  auto root = SceneObject::CreateDetached(original.Name());
  CopyObject(original, *root, build);
  // Returning here drops the unique_ptr, which frees the half-built clone before any field was
  // copied.
  if (!build.Unclonable.empty()) {
    std::string names;
    for (const auto& n : build.Unclonable) names += (names.empty() ? "" : ", ") + n;
    Log::Error("Instantiate: '{}' has components of unregistered types that cannot be cloned: {}", original.Name(),
               names);
    return nullptr;
  }
  // Fields are copied once every clone exists, so references inside the tree find their targets.
  for (const auto& c : build.Components) {
    void* to = c.Type->FromComponent(c.To);
    const void* from = c.Type->FromComponent(const_cast<Component*>(c.From));
    CopyFields(*c.Type, from, to, build.Context);
    c.To->SetEnabled(c.From->Enabled());
  }
  return root;
}

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent, const InstantiateOptions& options) {
  const SceneObject* prototype = PrototypeOf(prefab);
  if (prototype == nullptr) return nullptr;
  return Instantiate(*prototype, parent, options);
}

SceneObject* Instantiate(const Prefab& prefab, Scene& scene, const InstantiateOptions& options) {
  const SceneObject* prototype = PrototypeOf(prefab);
  if (prototype == nullptr) return nullptr;
  return Instantiate(*prototype, scene, options);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, const InstantiateOptions& options) {
  return Attach(CloneDetached(original, TypeRegistry::Global()), parent, nullptr, options);
}

SceneObject* Instantiate(const SceneObject& original, Scene& scene, const InstantiateOptions& options) {
  return Attach(CloneDetached(original, TypeRegistry::Global()), nullptr, &scene, options);
}

void ApplyInstantiatePose(SceneObject& clone, SceneObject* parent, const InstantiateOptions& options) {
  Transform& t = clone.GetTransform();
  if (options.Position) {
    // The options hold world values but the setter takes local ones. Under an unrotated, unscaled
    // parent at (10, 0, 0), a requested (12, 0, 0) becomes local (2, 0, 0).
    t.SetLocalPosition(parent != nullptr ? parent->GetTransform().InverseTransformPoint(*options.Position)
                                         : *options.Position);
  }
  if (options.Rotation) {
    // World rotation is parent times local, so local is the parent's inverse times the requested
    // one. Asking for the parent's own rotation gives identity.
    t.SetLocalRotation(parent != nullptr ? glm::inverse(parent->GetTransform().Rotation()) * *options.Rotation
                                         : *options.Rotation);
  }
}

}  // namespace Engine
