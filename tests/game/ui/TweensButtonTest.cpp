// The tween button: the order of its switches, its tweens replayed on every press, and dead
// entries skipped with an error.
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/ui/TweensButton.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <string_view>

namespace {

using DarirUreDuvideder::Tweens::AbstractTween;

// Each test loads the menu from text, presses the button through its click event, steps the clock
// and reads the result from the panel and the badge.
class TweensButtonTest : public Engine::Testing::RuntimeTest {
 protected:
  TweensButtonTest() {
    RegisterGameAndEngineTypes();
    runtime->GetClock().MaximumDeltaTime = 10;  // half-second steps read better than frame counts
  }

  // A canvas with a menu button, a panel sliding in over 1 s (straight: from x 0 to x 100), an
  // uninterruptible badge pop, and a "hint" object. `buttonFields` completes the button.
  void Load(std::string_view buttonFields) {
    // The text stops inside the TweensButton entry, just after a comma. The button fields must
    // therefore hold at least one field, with no comma before the first or after the last.
    std::string json = R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
      {"id": "panel", "name": "Panel", "parent": "canvas", "active": false, "components": [
        {"type": "RectTransform", "_sizeDelta": [100, 100]},
        {"type": "MoveAnchoredTween", "_startPosition": [0, 0], "_endPosition": [100, 0], "_duration": 1}]},
      {"id": "badge", "name": "Badge", "parent": "canvas", "components": [
        {"type": "RectTransform", "_sizeDelta": [50, 50]},
        {"type": "ScaleTween", "_startScale": [1, 1, 1], "_endScale": [2, 2, 1], "_duration": 1,
         "_canBeInterrupted": false}]},
      {"id": "hint", "name": "Hint", "parent": "canvas", "components": [{"type": "RectTransform"}]},
      {"id": "button", "name": "Button", "parent": "canvas", "components": [
        {"type": "RectTransform", "_sizeDelta": [100, 100]}, {"type": "Image"},
        {"type": "Button", "_targetGraphic": "#button:Image"}, {"type": "TweensButton", )";
    json += buttonFields;
    json += "}]}]}";
    // The loaded roots belong to no scene yet; the active scene takes ownership of each, which is
    // what lets Find reach them by path.
    for (auto& root : Engine::SceneLoader::LoadText(json, "menu.json", Engine::TypeRegistry::Global(),
                                                    &runtime->Service<Engine::AssetCache>()))
      ActiveScene().AddRoot(std::move(root));
  }
  // Raising the event directly leaves pointer input out of the test.
  void Press() { ActiveScene().Find("Canvas/Button")->GetComponent<Engine::Ui::Button>()->OnClick.Raise(); }
  Engine::SceneObject& Object(const char* path) { return *ActiveScene().Find(path); }
  float PanelX() { return Object("Canvas/Panel").GetComponent<Engine::Ui::RectTransform>()->AnchoredPosition().x; }
  float BadgeScale() { return Object("Canvas/Badge").GetTransform().LocalScale().x; }
};

TEST_F(TweensButtonTest, APressEnablesThenDisablesThenPlaysItsTweens) {
  // The panel is loaded inactive, so the press has to switch it on as well as start its slide.
  Load(R"("_straight": true, "_enableObjects": ["#panel", "#hint"], "_disableObjects": ["#hint"],
          "_tweens": ["#panel:MoveAnchoredTween", "#badge:ScaleTween"])");
  Press();
  EXPECT_TRUE(Object("Canvas/Panel").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/Hint").ActiveSelf()) << "in both lists: the deactivation comes second";
  EXPECT_FALSE(Object("Canvas/Panel").GetComponent<AbstractTween>()->IsCompleted());
  Step(0.5);
  // Half of the one-second tweens has passed: the slide is at 0 + 100 * 0.5 = 50 and the pop at 1
  // + 1 * 0.5 = 1.5.
  EXPECT_NEAR(PanelX(), 50, 1);
  EXPECT_NEAR(BadgeScale(), 1.5f, 0.02f);

  // A second press halfway: the interruptible slide starts over from its start value, the
  // uninterruptible pop carries on.
  Press();
  // No time has passed since the press, so the restart itself must write the start value.
  EXPECT_NEAR(PanelX(), 0, 1e-3f);
  Step(0.5);
  EXPECT_NEAR(PanelX(), 50, 1);
  // The slide is half a second into its second run, but the pop has had its full second since the
  // first press. Had it started over too, it would read 1.5 here.
  EXPECT_NEAR(BadgeScale(), 2.0f, 0.02f);
}

TEST_F(TweensButtonTest, ABackwardsButtonPlaysFromTheEndValue) {
  Load(R"("_straight": false, "_tweens": ["#panel:MoveAnchoredTween"], "_enableObjects": ["#panel"])");
  Press();
  EXPECT_NEAR(PanelX(), 100, 1e-3f);
  // The step runs 0.1 s past the duration, so this also checks that the slide stops at 0 and does
  // not carry on to -10.
  Step(1.1);
  EXPECT_NEAR(PanelX(), 0, 1e-3f);
}

TEST_F(TweensButtonTest, MissingAndDestroyedEntriesAreSkippedWithAnError) {
  Load(R"("_enableObjects": ["#hint", "#panel"], "_disableObjects": ["#hint"],
          "_tweens": ["#badge:ScaleTween", "#panel:MoveAnchoredTween"])");
  ExpectErrors();
  // The dead entries stand first in the enable and tween lists, so the panel's entries after them
  // are reached only if the button carries on past a dead one. No frame runs before the press: an
  // entry must count as dead as soon as Destroy has been called.
  Engine::SceneObject::Destroy(&Object("Canvas/Hint"));
  Engine::SceneObject::Destroy(&Object("Canvas/Badge"));
  Press();
  EXPECT_TRUE(Object("Canvas/Panel").ActiveSelf()) << "the live entries still act";
  EXPECT_FALSE(Object("Canvas/Panel").GetComponent<AbstractTween>()->IsCompleted());
  // Of the two tween entries only the badge's is dead. The destroyed hint is not part of this
  // count.
  EXPECT_TRUE(log.ContainsError("TweensButton on 'Button': 1 tween entries are missing or destroyed"));
}

}  // namespace
