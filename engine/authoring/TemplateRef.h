#pragma once
// A component of an object template named by its path ("levels/Level01.json"), loaded when it is
// first asked for instead of when the file that names it is read. A list of many large templates
// (a campaign's levels) then costs a start only the ones it uses.
//
// Authored as a template path or null. Reading the naming file checks that the path is a safe
// relative path and that the file exists, so a misspelt name still fails the load that names it;
// the template's own content is read (and reported, when malformed) at the first Get. A template
// that cannot be loaded, or whose root lacks the component, logs one error and gives null from
// then on. Copies share what the first copy loaded; a reference made from a live component
// (tests, lists built in code) is already resolved.
//
// Get() loads through the asset cache of the file that named the template, on the thread that
// owns the cache (the frame loop); it keeps a weak handle, so it never dangles.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>

namespace Engine {

class AssetCache;

class TemplateRefBase {
 public:
  // The template's path as authored; empty for none or for a reference made from a component.
  [[nodiscard]] const std::string& Path() const { return _path; }
  // True when the template has been loaded (or failed to load) already.
  [[nodiscard]] bool IsResolved() const { return _state->Tried; }

  // Points at the template at `path`, read through `cache` on first use (null: none).
  void Assign(std::string path, AssetCache* cache);

 protected:
  TemplateRefBase() = default;
  // The template's prototype root, loaded on the first call (which marks the reference
  // resolved); null (logged once) when unusable.
  [[nodiscard]] SceneObject* LoadRoot() const;

  struct State {
    bool Tried = false;
    Ref<Component> Resolved;  // what the typed Get found, kept for the copies
  };
  std::string _path;
  AssetCache* _cache = nullptr;
  std::shared_ptr<State> _state = std::make_shared<State>();
};

template <class T>
class TemplateRef : public TemplateRefBase {
 public:
  TemplateRef() = default;
  // An already resolved reference to a live (or prototype) component.
  TemplateRef(T* component) { Resolve(component); }  // NOLINT(google-explicit-constructor)

  // The component on the template's root, loaded on first use; null when there is none (logged).
  [[nodiscard]] T* Get() const {
    if (!_state->Tried) {
      T* found = nullptr;
      if (SceneObject* root = LoadRoot()) {
        found = root->template GetComponent<T>();
        if (found == nullptr) LogMissingComponent();
      }
      _state->Resolved = found;
    }
    return static_cast<T*>(_state->Resolved.Get());
  }
  T* operator->() const { return Get(); }
  // True when the template gives a component (loads it, as Get does).
  explicit operator bool() const { return Get() != nullptr; }

 private:
  void Resolve(T* component) {
    _state->Tried = true;
    _state->Resolved = component;
  }
  void LogMissingComponent() const;
};

void LogTemplateWithoutComponent(const std::string& path);

template <class T>
void TemplateRef<T>::LogMissingComponent() const {
  LogTemplateWithoutComponent(_path);
}

}  // namespace Engine
