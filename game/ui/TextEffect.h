#pragma once
// A floating text label ("+1", "Perfect!"): Spawn sets its text and, with _needRotate, tilts its
// rotator by a random angle in [-_angle, _angle] degrees about the screen's axis; SetPosition puts
// it over a world point. With _useWorldCanvas the label lives in the world and takes the point as
// it is; otherwise it joins the world-label renderer's canvas (when there is one) and sits on the
// point's screen position as the main camera sees it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace DarirUreDuvideder::WorldUI {
class WorldUIContainer;
}

class TextEffect : public Engine::Component {
 public:
  void Construct(std::shared_ptr<DarirUreDuvideder::WorldUI::WorldUIContainer> container);

  void Spawn(const std::string& value);
  // `position` is a world point.
  void SetPosition(const Engine::Vec3& position);
  // The tilted part and the label, for effects that move or fade them (null when unauthored).
  [[nodiscard]] Engine::Transform* Rotator() const { return _rotator.Get(); }
  [[nodiscard]] Engine::Ui::Text* Label() const { return _text.Get(); }

  static void Describe(auto& t) {
    t.Field("_rotator", &TextEffect::_rotator)
        .Field("_text", &TextEffect::_text)
        .Field("_useWorldCanvas", &TextEffect::_useWorldCanvas)
        .Field("_needRotate", &TextEffect::_needRotate)
        .Field("_angle", &TextEffect::_angle)
        .Inject(&TextEffect::Construct);
  }

 protected:
  void OnCreate() override;

 private:
  Engine::Ref<Engine::Transform> _rotator;
  Engine::Ref<Engine::Ui::Text> _text;
  bool _useWorldCanvas = false;
  bool _needRotate = false;
  float _angle = 0;  // degrees
  std::shared_ptr<DarirUreDuvideder::WorldUI::WorldUIContainer> _container;
  Engine::Ref<Engine::Camera> _camera;
};
