#pragma once
// A window of the game, as a data asset: its name (the asset's own name, which also names the
// window's scene object) and the template the window is made from. Windows are asked for by
// their WindowData and compared by identity (one asset file is one window).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace DarirUreDuvideder::UserInterfaceManager {

class Window;

class WindowData : public Engine::Asset {
 public:
  // The window's template root (a template path in the asset file); empty when none is set.
  [[nodiscard]] const Engine::Ref<Window>& WindowPrefab() const { return _windowPrefab; }
  void SetWindowPrefab(Engine::Ref<Window> prefab) { _windowPrefab = std::move(prefab); }

  static void Describe(Engine::TypeBuilder<WindowData>& t);

 private:
  Engine::Ref<Window> _windowPrefab;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
