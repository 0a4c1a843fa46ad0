#pragma once
// The showcase: small components that the showcase scene (assets/scenes/Showcase.json) uses to
// show the engine's renderers and widgets at work. ShowcaseClickLogger writes the line the web
// build's browser test waits for; TextureScroller moves a renderer's texture along. Nothing here
// is game code, and nothing is kept past a frame but Refs.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class TypeRegistry;
namespace Ui {
class Button;
}

// Logs "Showcase button clicked" (info) whenever the button on its object, or the one named by
// _button, is clicked.
class ShowcaseClickLogger : public Component {
 public:
  static constexpr const char* MESSAGE = "Showcase button clicked";
  [[nodiscard]] int Clicks() const { return _clicks; }

  static void Describe(auto& t) { t.Field("_button", &ShowcaseClickLogger::_button); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void HandleClick();

  Ref<Ui::Button> _button;
  Ref<Ui::Button> _subscribed;
  int _clicks = 0;
};

// Scrolls the main texture of the renderer on its object by _speed texture units per second of
// game time (the offset wraps into [0, 1), so it never loses precision).
class TextureScroller : public Component {
 public:
  static void Describe(auto& t) { t.Field("_speed", &TextureScroller::_speed); }

 protected:
  void OnUpdate() override;

 private:
  Vec2 _speed{0.5f, 0};
};

void RegisterShowcaseTypes(TypeRegistry& registry);

}  // namespace Engine
