/*
 * Checks a floating text effect in two parts: what Spawn does to the label's text and the
 * rotator's tilt, and where SetPosition puts the effect on a screen canvas or a world canvas. The
 * fixture builds the effect from scene JSON, and each test varies only the fields it appends.
 * Results are read from the rotator, the Text and the transforms, not from the effect.
 */
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextEffect.h"
#include "tests/game/ui/ScreenFixture.h"

#include <cmath>
#include <string>

using DarirUreDuvideder::WorldUI::WorldUIRenderer;
using Engine::SceneObject;
using Engine::Vec3;
using ScreenTesting::ScreenTest;

namespace {

class TextEffectTest : public ScreenTest {
 protected:
  // A floating label: the effect on the root, a rotator child holding the text.
  TextEffect& AddEffect(const std::string& fields) {
    // The fields are spliced in straight after the _text value, so a non-empty string must begin
    // with a comma. An empty one leaves the effect's defaults.
    SceneObject& root = Add(R"({"objects": [
      {"id": "fx", "name": "Floating", "components": [{"type": "RectTransform"},
        {"type": "TextEffect", "_rotator": "#rot", "_text": "#label:Text")" +
                            fields + R"(}]},
      {"id": "rot", "name": "Rotator", "parent": "fx", "components": [{"type": "RectTransform"}]},
      {"id": "label", "name": "Label", "parent": "rot", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    return *root.GetComponent<TextEffect>();
  }
  static Engine::Transform& Rotator(TextEffect& fx) { return fx.Owner().Find("Rotator")->GetTransform(); }
  static std::string Shown(TextEffect& fx) {
    return fx.Owner().Find("Rotator/Label")->GetComponent<Engine::Ui::Text>()->GetText();
  }
};

}  // namespace

TEST_F(TextEffectTest, SpawnShowsTheTextTiltedWithinTheAngleAboutTheScreenAxis) {
  // The fixed seed makes the 200 tilts repeat from run to run, so the spread check at the end
  // cannot fail by chance.
  Engine::Random::InitState(7);
  TextEffect& fx = AddEffect(R"(, "_needRotate": true, "_angle": 30)");
  float smallest = 90, largest = -90;
  for (int i = 0; i < 200; ++i) {
    fx.Spawn("+" + std::to_string(i));
    const Engine::Quat q = Rotator(fx).LocalRotation();
    // The turned x axis gives back the tilt: at 30 degrees it is about (0.87, 0.5, 0), and
    // atan2(0.5, 0.87) is 30 again.
    const Vec3 axisX = q * Vec3(1, 0, 0);
    ASSERT_NEAR(axisX.z, 0, 1e-5f) << "only a turn in the screen plane";
    const float degrees = std::atan2(axisX.y, axisX.x) * Engine::Math::RAD_TO_DEG;
    ASSERT_LE(std::abs(degrees), 30.001f);
    smallest = std::min(smallest, degrees);
    largest = std::max(largest, degrees);
  }
  EXPECT_EQ(Shown(fx), "+199");
  EXPECT_LT(smallest, -20) << "the angles spread over both sides";
  EXPECT_GT(largest, 20);
}

TEST_F(TextEffectTest, SpawnWithoutRotationStraightensTheRotator) {
  TextEffect& fx = AddEffect("");
  // A tilt left on the rotator must be cleared by Spawn, not kept.
  Rotator(fx).SetLocalEulerAngles({0, 0, 25});
  fx.Spawn("Perfect!");
  EXPECT_EQ(Shown(fx), "Perfect!");
  EXPECT_NEAR(Engine::Math::Angle(Rotator(fx).LocalRotation(), Engine::Quat(1, 0, 0, 0)), 0, 1e-4f);
}

TEST_F(TextEffectTest, OnTheScreenCanvasItJoinsTheLabelRendererAndSitsOnThePointsScreenPosition) {
  Engine::Camera& cam = AddCamera();
  WorldUIRenderer& renderer = AddLabelCanvas();
  Frames(1);
  TextEffect& fx = AddEffect("");
  fx.SetPosition({1.5f, 0, -2});
  // The JSON gives the effect no parent, so the effect made this link itself.
  EXPECT_EQ(fx.Owner().Parent(), &renderer.Owner());
  const Vec3 expected = cam.WorldToScreenPoint({1.5f, 0, -2});
  const Engine::Vec2 pixel = fx.GetComponent<Engine::Ui::RectTransform>()->ScreenPosition();
  EXPECT_NEAR(pixel.x, expected.x, 1e-3f);
  EXPECT_NEAR(pixel.y, expected.y, 1e-3f);
}

TEST_F(TextEffectTest, OnAWorldCanvasItTakesTheWorldPointAsItIs) {
  AddCamera();
  AddLabelCanvas();
  TextEffect& fx = AddEffect(R"(, "_useWorldCanvas": true)");
  fx.SetPosition({1, 2, 3});
  // A label canvas does exist here, so it is the flag that keeps the effect unparented.
  EXPECT_EQ(fx.Owner().Parent(), nullptr);
  EXPECT_EQ(fx.GetTransform().Position(), Vec3(1, 2, 3));
}
