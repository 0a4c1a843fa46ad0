/*
 * Checks that components built on the Abstract control bases find the engine control on their own
 * object, react to it while active and enabled, and let go of it otherwise. Small subclasses
 * record what their overridden hooks receive. The tests attach one to a canvas element, drive the
 * control by pointer or from code, then compare the record and the control's listener count. The
 * last test asks the global type registry about the bases instead.
 */
#include "engine/authoring/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ui/AbstractButton.h"
#include "game/ui/AbstractSlider.h"
#include "game/ui/AbstractText.h"
#include "game/ui/AbstractToggle.h"
#include "tests/engine/ui/UiTestFixture.h"

#include <vector>

namespace {

using namespace DarirUreDuvideder::UserInterfaceManager;
using Engine::SceneObject;
using Engine::Ui::Button;
using Engine::Ui::Image;
using Engine::Ui::RectTransform;
using Engine::Ui::Slider;
using Engine::Ui::Text;
using Engine::Ui::Toggle;

class CountingButton : public AbstractButton {
 public:
  int Clicks = 0;
  Button* Control() const { return _btn.Get(); }

 protected:
  void OnButtonClick() override { ++Clicks; }
};

class RecordingSlider : public AbstractSlider {
 public:
  std::vector<float> Values;

 protected:
  void OnValueChanged(float value) override { Values.push_back(value); }
};

class RecordingToggle : public AbstractToggle {
 public:
  std::vector<bool> Values;

 protected:
  void OnValueChanged(bool value) override { Values.push_back(value); }
};

class Label : public AbstractText {
 public:
  Text* Control() const { return _text.Get(); }
};

class ControlBasesTest : public Engine::Ui::Testing::UiTest {
 protected:
  // gtest builds a new fixture for each test, so registration has to stand being repeated when
  // tests share a process.
  ControlBasesTest() { RegisterGameAndEngineTypes(); }
};

TEST_F(ControlBasesTest, ReactivatingAButtonLeavesExactlyOneClickListener) {
  auto& canvas = MakeCanvas();
  RectTransform& rect = MakeElement<Image>(canvas.Owner(), "Button", {0, 0}, {200, 200});
  auto& counting = rect.Owner().AddComponent<CountingButton>();
  // The test adds no Button itself, so this dereference relies on one being present once
  // CountingButton is attached.
  Button& button = *rect.GetComponent<Button>();
  ASSERT_EQ(counting.Control(), &button) << "the control is found on the same object";
  EXPECT_EQ(button.OnClick.Count(), 2u) << "the do-nothing handler and ours";

  // Several rounds make a leak add up: one extra subscription per activation would push the later
  // counts past 1 and 2.
  for (int round = 0; round < 3; ++round) {
    rect.Owner().SetActive(false);
    EXPECT_EQ(button.OnClick.Count(), 1u) << "inactive: unsubscribed";
    rect.Owner().SetActive(true);
  }
  EXPECT_EQ(button.OnClick.Count(), 2u);

  PointerFrame({Down({270, 480}), Up({270, 480})});
  EXPECT_EQ(counting.Clicks, 1) << "one press, one reaction";

  rect.Owner().SetActive(false);
  // Raising the event directly bypasses pointer input, so the unchanged count cannot be explained
  // by the tap missing an inactive object.
  button.OnClick.Raise();  // raised by code while the object is off
  EXPECT_EQ(counting.Clicks, 1) << "a button reacts only while its object is active";

  rect.Owner().SetActive(true);
  counting.SetEnabled(false);
  button.OnClick.Raise();
  EXPECT_EQ(counting.Clicks, 1) << "nor while the component is disabled";
}

TEST_F(ControlBasesTest, DestroyingTheReactionLeavesTheButtonClean) {
  auto& canvas = MakeCanvas();
  RectTransform& rect = MakeElement<Image>(canvas.Owner(), "Button", {0, 0}, {200, 200});
  auto& counting = rect.Owner().AddComponent<CountingButton>();
  Button& button = *rect.GetComponent<Button>();
  SceneObject::DestroyComponent(&counting);
  // Read before another frame runs, so the unsubscribing has to happen within the destroy call.
  // From here on counting dangles, while button stays usable.
  EXPECT_EQ(button.OnClick.Count(), 1u) << "no handler left pointing at the destroyed component";
  Frames(1);
  PointerFrame({Down({270, 480}), Up({270, 480})});  // must not reach freed memory
}

TEST_F(ControlBasesTest, SliderAndToggleForwardTheirValuesOnlyWhileActive) {
  auto& canvas = MakeCanvas();
  RectTransform& sliderRect = MakeElement<Image>(canvas.Owner(), "Slider", {0, 0}, {400, 50});
  auto& slider = sliderRect.Owner().AddComponent<RecordingSlider>();
  RectTransform& toggleRect = MakeElement<Image>(canvas.Owner(), "Toggle", {0, 400}, {100, 100});
  auto& toggle = toggleRect.Owner().AddComponent<RecordingToggle>();
  Slider& sliderControl = *sliderRect.GetComponent<Slider>();
  Toggle& toggleControl = *toggleRect.GetComponent<Toggle>();

  sliderControl.SetValue(0.25f);
  toggleControl.SetIsOn(true);
  // The off/on cycle sits between two value changes. A listener subscribed twice by it would
  // record 0.25, 0.75, 0.75 instead of 0.25, 0.75.
  for (SceneObject* o : {&sliderRect.Owner(), &toggleRect.Owner()}) {
    o->SetActive(false);
    o->SetActive(true);
  }
  sliderControl.SetValue(0.75f);
  toggleControl.SetIsOn(false);
  for (SceneObject* o : {&sliderRect.Owner(), &toggleRect.Owner()}) o->SetActive(false);
  sliderControl.SetValue(0.5f);
  toggleControl.SetIsOn(true);

  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. Exact comparison works because 0.25 and 0.75 have exact float forms.
  EXPECT_EQ(slider.Values, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(toggle.Values, (std::vector<bool>{true, false}));
  // Both objects are inactive here, and the 0.5 and true just set went unrecorded, so the one
  // listener left is not the forwarding one.
  EXPECT_EQ(sliderControl.OnValueChanged.Count(), 1u);
  EXPECT_EQ(toggleControl.OnValueChanged.Count(), 1u);
}

TEST_F(ControlBasesTest, TextBaseFindsTheLabelOnItsObject) {
  auto& canvas = MakeCanvas();
  RectTransform& rect = MakeElement<Text>(canvas.Owner(), "Label", {0, 0}, {200, 80});
  auto& label = rect.Owner().AddComponent<Label>();
  EXPECT_EQ(label.Control(), rect.GetComponent<Text>());
}

TEST_F(ControlBasesTest, BasesAreRegisteredAndOnlyTheTextBaseIsCreatable) {
  // Registered so that authored subclasses name them as their base.
  const auto& registry = Engine::TypeRegistry::Global();
  for (const char* name : {"AbstractButton", "AbstractSlider", "AbstractToggle"}) {
    const Engine::TypeInfo* type = registry.Find(name);
    // Stops the test before a missing type is dereferenced on the next line.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_FALSE(type->IsCreatable()) << name;
  }
  const Engine::TypeInfo* text = registry.Find("AbstractText");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->IsCreatable());
}

}  // namespace
