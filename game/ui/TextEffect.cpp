/*
 * Fills, tilts and places one floating label. Spawn handles the text and the tilt, SetPosition the
 * place, and neither calls the other, so a caller needs both for a complete label.
 */
#include "game/ui/TextEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WorldUIContainer.h"
#include "game/ui/WorldUIRenderer.h"

void TextEffect::Construct(std::shared_ptr<DarirUreDuvideder::WorldUI::WorldUIContainer> container) {
  _container = std::move(container);
}

void TextEffect::OnCreate() {
  _camera = Engine::Camera::Main();
}

void TextEffect::Spawn(const std::string& value) {
  if (Engine::Ui::Text* text = _text.Get()) {
    text->SetText(value);
  } else {
    Engine::Log::Error("TextEffect '{}' has no text label to show \"{}\"", Name(), value);
  }
  Engine::Transform* rotator = _rotator.Get();
  if (rotator == nullptr) {
    Engine::Log::Error("TextEffect '{}' has no rotator", Name());
    return;
  }
  if (_needRotate) {
    // With _angle 15 the tilt lies between -15 and 15 degrees, at most about 0.26 radians either
    // way.
    const float degrees = Engine::Random::Range(-_angle, _angle);
    rotator->SetLocalRotation(glm::angleAxis(degrees * Engine::Math::DEG_TO_RAD, Engine::Math::FORWARD));
  } else {
    // The identity rotation, w first; it clears a tilt left on the rotator.
    rotator->SetLocalRotation(Engine::Quat(1, 0, 0, 0));
  }
}

void TextEffect::SetPosition(const Engine::Vec3& position) {
  if (_useWorldCanvas) {
    GetTransform().SetPosition(position);
    return;
  }
  if (_container) {
    // Joins the canvas before being placed, so the screen position is set under the final parent.
    if (DarirUreDuvideder::WorldUI::WorldUIRenderer* renderer = _container->Renderer())
      Owner().SetParent(&renderer->Owner(), true);
  }
  // The camera may have come into the scene after this label was made.
  if (!_camera) _camera = Engine::Camera::Main();
  const Engine::Camera* camera = _camera.Get();
  if (camera == nullptr) {
    Engine::Log::Error("TextEffect '{}': there is no main camera to place it by", Name());
    return;
  }
  const Engine::Vec3 screen = camera->WorldToScreenPoint(position);
  if (auto* rect = GetComponent<Engine::Ui::RectTransform>()) {
    rect->SetScreenPosition({screen.x, screen.y});
  } else {
    // Without a RectTransform the screen point, depth included, is used as the transform's
    // position.
    GetTransform().SetPosition(screen);
  }
}
