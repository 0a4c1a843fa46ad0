#include "tests/engine/ui/UiTestFixture.h"

#include "engine/render/Font.h"

#include <limits>
#include <memory>

namespace Engine::Ui::Testing {
namespace {

using Strings = std::vector<std::string>;

class EventRoutingTest : public UiTest {
 protected:
  EventRoutingTest() { Recorder::Log = &calls; }
  ~EventRoutingTest() override { Recorder::Log = nullptr; }

  // A 200 x 200 unit target (100 x 100 pixels) with its bottom-left corner at `pixelMin`.
  Recorder& MakeTarget(SceneObject& parent, const std::string& name, Vec2 pixelMin) {
    RectTransform& r = MakeElement<Image, Recorder>(parent, name, pixelMin * 2.0f, {200, 200}, {0, 0});
    r.SetPivot({0, 0});
    return *r.GetComponent<Recorder>();
  }

  Strings calls;
};

TEST_F(EventRoutingTest, PressDragAndReleaseOverTheElementEndWithAClick) {
  Canvas& canvas = MakeCanvas();
  Recorder& target = MakeTarget(canvas.Owner(), "A", {100, 100});
  PointerFrame({Down({150, 150})});
  PointerFrame({Held({153, 150}, {3, 0})});
  PointerFrame({Held({153, 150}, {0, 0})});  // no movement: no drag notification
  PointerFrame({Held({153, 148}, {0, -2})});
  PointerFrame({Up({153, 148})});
  EXPECT_EQ(calls, (Strings{"A:Down", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up", "A:Click", "A:EndDrag"}));
  ASSERT_EQ(target.Drags.size(), 2u);
  EXPECT_EQ(target.Drags[0].Delta, Vec2(3, 0));
  EXPECT_EQ(target.Drags[1].Delta, Vec2(0, -2));
  EXPECT_EQ(target.Drags[1].PressPosition, Vec2(150, 150));
  EXPECT_EQ(target.LastUp.Position, Vec2(153, 148));
  EXPECT_EQ(events->ActivePointerCount(), 0u);
}

TEST_F(EventRoutingTest, ADragThatLeavesTheElementStaysWithItAndDoesNotClick) {
  Canvas& canvas = MakeCanvas();
  Recorder& a = MakeTarget(canvas.Owner(), "A", {100, 100});
  MakeTarget(canvas.Owner(), "B", {300, 100});
  PointerFrame({Down({150, 150})});
  PointerFrame({Held({350, 150}, {200, 0})});  // now over B
  PointerFrame({Up({350, 150})});
  EXPECT_EQ(calls, (Strings{"A:Down", "A:BeginDrag", "A:Drag", "A:Up", "A:EndDrag"}));
  EXPECT_EQ(a.LastUp.Position, Vec2(350, 150));
  EXPECT_EQ(a.LastUp.HitObject.Get(), &canvas.Owner().GetChild(1));

  // Leaving and coming back before the release still clicks.
  calls.clear();
  PointerFrame({Down({150, 150})});
  PointerFrame({Held({350, 150}, {200, 0})});
  PointerFrame({Held({150, 150}, {-200, 0})});
  PointerFrame({Up({150, 150})});
  EXPECT_EQ(calls, (Strings{"A:Down", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up", "A:Click", "A:EndDrag"}));
}

TEST_F(EventRoutingTest, TheTopMostOfOverlappingTargetsGetsThePress) {
  Canvas& low = MakeCanvas(0, "Low");
  MakeTarget(low.Owner(), "Under", {100, 100});
  MakeTarget(low.Owner(), "Over", {150, 150});  // later sibling: drawn on top
  PointerFrame({Down({175, 175}), Up({175, 175})});
  PointerFrame({Down({120, 120}), Up({120, 120})});
  EXPECT_EQ(calls, (Strings{"Over:Down", "Over:Up", "Over:Click", "Under:Down", "Under:Up", "Under:Click"}));

  // A canvas with a higher sort order is above whatever the order of creation.
  calls.clear();
  Canvas& high = MakeCanvas(5, "High");
  MakeTarget(high.Owner(), "Popup", {100, 100});
  low.Owner().SetActive(false);
  low.Owner().SetActive(true);  // re-registered last: still below, by sort order
  PointerFrame({Down({175, 175}), Up({175, 175})});
  EXPECT_EQ(calls, (Strings{"Popup:Down", "Popup:Up", "Popup:Click"}));
  Graphic* top = events->RaycastTopmost({175, 175});
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Owner().Name(), "Popup");

  // A group that does not block raycasts lets the press through to what is below.
  calls.clear();
  high.Owner().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  PointerFrame({Down({175, 175}), Up({175, 175})});
  EXPECT_EQ(calls, (Strings{"Over:Down", "Over:Up", "Over:Click"}));
}

TEST_F(EventRoutingTest, HandlersAreFoundOnParentsAndRaycastTargetsOnlyCountWhenSwitchedOn) {
  Canvas& canvas = MakeCanvas();
  Recorder& panel = MakeTarget(canvas.Owner(), "Panel", {100, 100});
  // The icon has an image but no handler: its press goes to the panel.
  RectTransform& icon = MakeElement<Image>(panel.Owner(), "Icon", {0, 0}, {50, 50});
  PointerFrame({Down({150, 150}), Up({150, 150})});
  EXPECT_EQ(calls, (Strings{"Panel:Down", "Panel:Up", "Panel:Click"}));
  // A non-target label covering everything changes nothing.
  MakeElement<Text>(canvas.Owner(), "Label", {0, 0}, {1080, 1920});
  EXPECT_EQ(&events->RaycastTopmost({150, 150})->Owner(), &icon.Owner());
  // An inactive element takes no hits.
  panel.Owner().SetActive(false);
  EXPECT_EQ(events->RaycastTopmost({150, 150}), nullptr);
}

TEST_F(EventRoutingTest, ADisabledButtonSwallowsThePressButDoesNotClick) {
  Canvas& canvas = MakeCanvas();
  MakeTarget(canvas.Owner(), "Below", {100, 100});
  RectTransform& r = MakeElement<Image, Button>(canvas.Owner(), "Button", {300, 300}, {200, 200}, {0, 0});
  r.SetPivot({0, 0});
  auto& button = *r.GetComponent<Button>();
  int clicks = 0;
  (void)button.OnClick.Add([&] { ++clicks; });
  button.SetInteractable(false);
  PointerFrame({Down({175, 175}), Up({175, 175})});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(calls.empty()) << "the press fell through the disabled button";
  EXPECT_EQ(r.GetComponent<Image>()->StateTint(), button.DisabledColor);

  button.SetInteractable(true);
  PointerFrame({Down({175, 175})});
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(r.GetComponent<Image>()->StateTint(), button.PressedColor);
  PointerFrame({Up({175, 175})});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r.GetComponent<Image>()->StateTint(), button.NormalColor);

  // A CanvasGroup that is not interactable disables the button too.
  canvas.Owner().AddComponent<CanvasGroup>().SetInteractable(false);
  PointerFrame({Down({175, 175}), Up({175, 175})});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, ClickListenersRunInOrderAndMayChangeTheListDuringAClick) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement<Image, Button>(canvas.Owner(), "Button", {0, 0}, {200, 200});
  auto& button = *r.GetComponent<Button>();
  Strings order;
  HandlerId second;
  HandlerId first = button.OnClick.Add([&] {
    order.push_back("first");
    button.OnClick.Remove(first);   // removes itself
    button.OnClick.Remove(second);  // and a later one, which must not run in this click
    (void)button.OnClick.Add([&] { order.push_back("added"); });
  });
  second = button.OnClick.Add([&] { order.push_back("second"); });
  (void)button.OnClick.Add([&] { order.push_back("third"); });
  PointerFrame({Down({270, 480}), Up({270, 480})});
  EXPECT_EQ(order, (Strings{"first", "third"}));
  PointerFrame({Down({270, 480}), Up({270, 480})});
  EXPECT_EQ(order, (Strings{"first", "third", "third", "added"}));
}

TEST_F(EventRoutingTest, PointersAreTrackedSeparatelyAndALostPointerIsReleased) {
  Canvas& canvas = MakeCanvas();
  MakeTarget(canvas.Owner(), "A", {100, 100});
  MakeTarget(canvas.Owner(), "B", {300, 100});
  PointerFrame({Down({150, 150}, 0), Down({350, 150}, 1)});
  EXPECT_EQ(events->PressedObject(1)->Name(), "B");
  PointerFrame({Held({150, 150}, {0, 0}, 0), Held({352, 150}, {2, 0}, 1)});
  PointerFrame({Up({150, 150}, {0, 0}, 0)});  // pointer 1 vanished without a release
  EXPECT_EQ(calls,
            (Strings{"A:Down", "B:Down", "B:BeginDrag", "B:Drag", "A:Up", "A:Click", "B:Up", "B:Click", "B:EndDrag"}));
  EXPECT_EQ(events->ActivePointerCount(), 0u);
}

TEST_F(EventRoutingTest, BadSamplesAreDroppedAndTheRestStillRoutes) {
  ExpectErrors();
  Canvas& canvas = MakeCanvas();
  MakeTarget(canvas.Owner(), "A", {100, 100});
  float nan = std::numeric_limits<float>::quiet_NaN();
  PointerFrame({Down({nan, 150}, 3), Down({150, 150}, 0)});
  PointerFrame({Held({150, 150}, {nan, 1}, 0)});  // keeps the press; not a lost pointer
  PointerFrame({Up({150, 150}, {0, 0}, 0)});
  EXPECT_EQ(calls, (Strings{"A:Down", "A:Up", "A:Click"}));
  EXPECT_EQ(log.CountErrors(), 2u);
  EXPECT_EQ(events->RaycastTopmost({nan, nan}), nullptr);
  EXPECT_EQ(log.CountErrors(), 3u);
}

TEST_F(EventRoutingTest, AHandlerThatDestroysItsTargetEndsTheSequenceQuietly) {
  Canvas& canvas = MakeCanvas();
  MakeTarget(canvas.Owner(), "Below", {200, 400});
  RectTransform& r = MakeElement<Image, Recorder>(canvas.Owner(), "Doomed", {0, 0}, {200, 200});
  PointerFrame({Down({270, 480})});
  SceneObject::Destroy(&r.Owner());
  PointerFrame({Held({272, 480}, {2, 0})});
  PointerFrame({Up({272, 480})});
  // Nothing reaches the destroyed element, and its press does not pass to the one below.
  EXPECT_EQ(calls, (Strings{"Doomed:Down"}));
  EXPECT_EQ(events->ActivePointerCount(), 0u);
}

}  // namespace
}  // namespace Engine::Ui::Testing

namespace Engine::Ui::Testing {
namespace {

// Input injected the way the platform backend and the autoplay inject it reaches the UI.
TEST_F(UiTest, SyntheticPointerInputReachesTheUi) {
  events->SetPointerSource(nullptr);  // read the runtime's PointerInput
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement<Image, Button>(canvas.Owner(), "Start", {0, -400}, {400, 200});
  RectTransform& pad = MakeElement<Image, Recorder>(canvas.Owner(), "Pad", {0, 400}, {400, 400});
  std::vector<std::string> calls;
  Recorder::Log = &calls;
  int clicks = 0;
  (void)r.GetComponent<Button>()->OnClick.Add([&] { ++clicks; });
  auto& input = runtime->Service<PointerInput>();

  // A tap inside one frame still presses and clicks.
  input.PointerDown(0, {270, 280});
  input.PointerUp(0, {270, 280});
  Frames(1);
  EXPECT_EQ(clicks, 1);

  input.PointerDown(0, {270, 680});
  Frames(1);
  input.PointerMove(0, {275, 680});
  Frames(1);
  Frames(1);  // no movement
  input.PointerMove(0, {275, 690});
  input.PointerUp(0, {275, 690});
  Frames(1);
  Recorder::Log = nullptr;
  EXPECT_EQ(calls, (std::vector<std::string>{"Pad:Down", "Pad:BeginDrag", "Pad:Drag", "Pad:Drag", "Pad:Up", "Pad:Click",
                                             "Pad:EndDrag"}));
  auto& drags = pad.GetComponent<Recorder>()->Drags;
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[0].Delta, Vec2(5, 0));
  EXPECT_EQ(drags[1].Delta, Vec2(0, 10));

  // The query the autoplay uses to find what is under a point.
  ASSERT_NE(events->RaycastTopmost({270, 280}), nullptr);
  EXPECT_EQ(&events->RaycastTopmost({270, 280})->Owner(), &r.Owner());
  EXPECT_EQ(events->RaycastTopmost({10, 10}), nullptr);
}

TEST_F(UiTest, TextMeasuresWithTheRenderersFont) {
  Canvas& canvas = MakeCanvas();
  auto& text = *MakeElement<Text>(canvas.Owner(), "Label", {0, 0}, {1000, 100}).GetComponent<Text>();
  text.SetFontSize(40);
  text.SetText("Level 1");
  Vec2 one = text.PreferredSize();
  text.SetText("Level 1 Level 1");
  Vec2 two = text.PreferredSize();
  EXPECT_GT(one.x, 0);
  EXPECT_GT(two.x, one.x * 1.8f);
  EXPECT_EQ(two.y, one.y);
  // The runtime's font library closes its faces when the runtime ends (the leak checker looks).
}

TEST_F(UiTest, FontFilesBelongToTheirRuntime) {
  ExpectErrors();
  Canvas& canvas = MakeCanvas();
  auto& text = *MakeElement<Text>(canvas.Owner(), "Label", {0, 0}, {1000, 100}).GetComponent<Text>();
  text.SetText("Level 1");
  runtime->Service<FontLibrary>().SetFontFiles("missing-regular.ttf", "missing-bold.ttf");
  EXPECT_EQ(text.PreferredSize(), Vec2(0, 0)) << "no face opens";
  EXPECT_TRUE(log.ContainsError("missing-regular.ttf"));
  {
    // Another runtime, current while it lives, starts from the default fonts.
    auto other = std::make_unique<Runtime>();
    EXPECT_GT(Font::MeasureText("Level 1", 40).x, 0);
    // The text of the first runtime still measures with that runtime's (missing) files.
    EXPECT_EQ(text.PreferredSize(), Vec2(0, 0));
  }
}

}  // namespace
}  // namespace Engine::Ui::Testing
