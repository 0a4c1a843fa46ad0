/*
 * Counts and logs button clicks while the listening component is active, shifts a texture offset
 * on each update, and registers both component types by name.
 */
#include "engine/showcase/Showcase.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace Engine {

void ShowcaseClickLogger::OnActivate() {
  Ui::Button* button = _button.Get() != nullptr ? _button.Get() : Owner().GetComponent<Ui::Button>();
  if (button == nullptr) {
    Log::Error("ShowcaseClickLogger on '{}': no button to listen to", Owner().Name());
    return;
  }
  button->OnClick.Add(this, &ShowcaseClickLogger::HandleClick);
  // Remembers the button actually subscribed to, so OnDeactivate unsubscribes from that one even
  // if _button has changed since.
  _subscribed = Ref<Ui::Button>(button);
}

void ShowcaseClickLogger::OnDeactivate() {
  if (Ui::Button* button = _subscribed.Get()) button->OnClick.Remove(this, &ShowcaseClickLogger::HandleClick);
  _subscribed.Reset();
}

void ShowcaseClickLogger::HandleClick() {
  ++_clicks;
  Log::Info(MESSAGE);
}

void TextureScroller::OnUpdate() {
  Renderer* renderer = Owner().GetComponent<Renderer>();
  if (renderer == nullptr) return;
  Material& material = renderer->GetMaterial();
  Vec2 offset = material.MainTextureOffset + _speed * Time::DeltaTime();
  // Subtracting the floor wraps in both directions: 1.1 becomes 0.1 and -0.1 becomes 0.9.
  offset.x -= std::floor(offset.x);
  offset.y -= std::floor(offset.y);
  material.SetTextureOffset(offset);
}

void RegisterShowcaseTypes(TypeRegistry& registry) {
  // Both types are registered together, so finding the first means a repeat call can stop.
  if (registry.Find<ShowcaseClickLogger>() != nullptr) return;
  registry.Register<ShowcaseClickLogger>("ShowcaseClickLogger");
  registry.Register<TextureScroller>("TextureScroller");
}

}  // namespace Engine
