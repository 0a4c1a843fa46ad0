/*
 * Checks the labels that follow world objects on the screen. A target, once set up, gets a view
 * cloned from its template; the container lists the view and announces it. Each frame the renderer
 * takes the listed views, parents them to itself, moves them to their targets' screen points,
 * hides those of inactive targets and removes those of destroyed ones. Tests therefore run a frame
 * before they look at placement or removal, while the list itself grows without one.
 */
#include "engine/authoring/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWorldUITarget.h"
#include "game/ui/BaseWorldUIView.h"
#include "tests/game/ui/ScreenFixture.h"

#include <memory>
#include <string>
#include <vector>

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;
using ScreenTesting::ScreenTest;
using namespace DarirUreDuvideder::WorldUI;

namespace {

// A view that counts its set-up and checks its target was known by then.
class CountingView : public BaseWorldUIView {
 public:
  using BaseWorldUIView::Init;
  // Inits would show a second set-up, and the flag tells whether the target was assigned before
  // this call or only after it.
  void Init() override {
    ++Inits;
    TargetKnownAtInit = Target() != nullptr;
  }
  int Inits = 0;
  bool TargetKnownAtInit = false;
};

// A target that follows a point above its object.
class RaisedTarget : public BaseWorldUITarget {
 public:
  // An object at (2, 0, -1) is followed at (2, 0, 0), so a label placed by the plain transform
  // would miss the expected pixel.
  [[nodiscard]] Vec3 GetPosition() const override { return GetTransform().Position() + Vec3(0, 0, 1); }
};

// Holds one label template for the whole test. Targets refer to a view inside it by pointer, so
// the template must outlive their set-up.
class WorldUITest : public ScreenTest {
 protected:
  WorldUITest() {
    // The registry is global while the fixture is built anew for every test, so these
    // registrations are repeated under the same names when tests share a process.
    Engine::TypeRegistry::Global().Register<CountingView>("WorldUITest.CountingView").Base<BaseWorldUIView>();
    Engine::TypeRegistry::Global().Register<RaisedTarget>("WorldUITest.RaisedTarget").Base<BaseWorldUITarget>();
    auto root = SceneObject::CreateDetached("Label");
    root->AddComponent<CountingView>();
    labelTemplate->SetRoot(std::move(root));
  }

  const BaseWorldUIView& Template() const { return *labelTemplate->Root()->GetComponent<BaseWorldUIView>(); }

  template <class T = BaseWorldUITarget>
  T& AddTarget(const char* name, Vec3 position, bool initOnAwake = true) {
    SceneObject& o = ActiveScene().CreateObject(name);
    o.SetActive(false);  // created at activation, once the fields are set
    o.GetTransform().SetPosition(position);
    T& target = o.template AddComponent<T>();
    target.SetInitOnAwake(initOnAwake);
    target.SetViewTemplate(const_cast<BaseWorldUIView*>(&Template()));
    // Set-up runs here, with the position, flag and template in place. On an object that is
    // already active it would run inside AddComponent, before a template could be set, as the last
    // test shows.
    o.SetActive(true);
    return target;
  }

  // The cast holds because the templates used in these tests carry only CountingView views.
  static CountingView& ViewAt(const WorldUIContainer& labels, std::size_t index) {
    return *static_cast<CountingView*>(labels.ViewList().at(index).Get());
  }
  static Vec2 LabelPixel(const BaseWorldUIView& view) {
    return view.GetComponent<Engine::Ui::RectTransform>()->ScreenPosition();
  }
  // Projects with the camera as it is now, so call it after the frame that placed the label and
  // before the camera moves again.
  static void ExpectOnScreenAt(const BaseWorldUIView& view, const Engine::Camera& cam, Vec3 world) {
    const Vec3 expected = cam.WorldToScreenPoint(world);
    const Vec2 pixel = LabelPixel(view);
    EXPECT_NEAR(pixel.x, expected.x, 1e-3f);
    EXPECT_NEAR(pixel.y, expected.y, 1e-3f);
  }

  std::shared_ptr<Engine::Prefab> labelTemplate = std::make_shared<Engine::Prefab>();
};

}  // namespace

TEST_F(WorldUITest, ATargetGetsOneViewThatKnowsItAndIsAnnounced) {
  WorldUIContainer& labels = Labels();
  std::vector<BaseWorldUITarget*> announced;
  // Subscribed before the target exists, or its announcement would be missed. The handler reads
  // the target at once, so it must already be set when the event is raised.
  labels.onViewAdded.Add([&](BaseWorldUIView& v) { announced.push_back(v.Target()); });
  BaseWorldUITarget& target = AddTarget("Heart", {0, 0, 0});

  ASSERT_EQ(labels.ViewList().size(), 1u);
  CountingView& view = ViewAt(labels, 0);
  EXPECT_EQ(view.Target(), &target);
  EXPECT_EQ(view.Inits, 1);
  EXPECT_TRUE(view.TargetKnownAtInit);
  EXPECT_EQ(announced, (std::vector<BaseWorldUITarget*>{&target}));
  EXPECT_NE(&view.Owner(), labelTemplate->Root()) << "the view is a copy of the template";
}

TEST_F(WorldUITest, OfATemplateWithTwoViewsTheOneReferredToIsUsed) {
  auto pair = std::make_shared<Engine::Prefab>();
  auto root = SceneObject::CreateDetached("Pair");
  root->AddComponent<CountingView>();
  CountingView& second = root->AddComponent<CountingView>();
  pair->SetRoot(std::move(root));
  SceneObject& o = ActiveScene().CreateObject("Heart");
  o.SetActive(false);
  // The reference is to the second component, not to the prefab's root, so the clone's matching
  // component has to be found.
  o.AddComponent<BaseWorldUITarget>().SetViewTemplate(&second);
  o.SetActive(true);

  WorldUIContainer& labels = Labels();
  ASSERT_EQ(labels.ViewList().size(), 1u);
  CountingView& made = ViewAt(labels, 0);
  std::vector<CountingView*> onClone;
  made.Owner().GetComponents(onClone);
  ASSERT_EQ(onClone.size(), 2u);
  // The clone keeps the order of the components, so index 1 is the copy of the second view.
  EXPECT_EQ(&made, onClone[1]);
  EXPECT_EQ(onClone[0]->Target(), nullptr) << "the other view is left alone";
}

TEST_F(WorldUITest, TheRendererParentsTheLabelsAndPutsThemOnTheirTargetsScreenPoints) {
  Engine::Camera& cam = AddCamera();
  WorldUIRenderer& renderer = AddLabelCanvas();
  BaseWorldUITarget& below = AddTarget("Below", {0, 0, 0});
  RaisedTarget& aside = AddTarget<RaisedTarget>("Aside", {2, 0, -1});
  WorldUIContainer& labels = Labels();
  EXPECT_EQ(labels.Renderer(), &renderer);
  Frames(1);

  CountingView& first = ViewAt(labels, 0);
  CountingView& second = ViewAt(labels, 1);
  EXPECT_EQ(first.Owner().Parent(), &renderer.Owner());
  EXPECT_EQ(second.Owner().Parent(), &renderer.Owner());
  // Straight below the camera is the middle of the 540 x 960 screen.
  EXPECT_NEAR(LabelPixel(first).x, 270, 1e-3f);
  EXPECT_NEAR(LabelPixel(first).y, 480, 1e-3f);
  ExpectOnScreenAt(second, cam, {2, 0, 0});  // the raised target's own point

  // Targets and the camera move: the labels follow in the same frame.
  below.GetTransform().SetPosition({-1, 0, 2});
  cam.GetTransform().SetPosition({1, 12, 0});
  Frames(1);
  ExpectOnScreenAt(first, cam, {-1, 0, 2});
  // This target has not moved, but the camera has, so its label needs a new pixel all the same.
  ExpectOnScreenAt(second, cam, aside.GetPosition());
}

TEST_F(WorldUITest, ALabelHidesWithItsInactiveTargetAndIsDestroyedWithItsDestroyedOne) {
  AddCamera();
  AddLabelCanvas();
  BaseWorldUITarget& target = AddTarget("Heart", {0, 0, 0});
  WorldUIContainer& labels = Labels();
  Frames(1);
  // A Ref turns false once its object is destroyed, which lets the test ask about the label after
  // it has gone.
  Engine::Ref<SceneObject> label(ViewAt(labels, 0).Owner());
  EXPECT_TRUE(label->ActiveSelf());

  target.Owner().SetActive(false);
  // The label is parented to the renderer, not to the target, so it is hidden only when the
  // renderer's frame sees the inactive target.
  Frames(1);
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(labels.ViewList().size(), 1u) << "a hidden label stays listed";

  target.Owner().SetActive(true);
  Frames(1);
  EXPECT_TRUE(label->ActiveSelf());

  SceneObject::Destroy(&target.Owner());
  Frames(1);
  EXPECT_FALSE(label) << "the label goes in the renderer's next frame";
  EXPECT_TRUE(labels.ViewList().empty());
}

TEST_F(WorldUITest, WithoutARendererNothingLeavesTheList) {
  BaseWorldUITarget& target = AddTarget("Heart", {0, 0, 0});
  WorldUIContainer& labels = Labels();
  SceneObject::Destroy(&target.Owner());
  Frames(2);
  // Removal is the renderer's work. Until one exists, the view of a destroyed target stays listed,
  // marked deleted and disabled.
  ASSERT_EQ(labels.ViewList().size(), 1u);
  EXPECT_TRUE(ViewAt(labels, 0).IsDeleted());
  EXPECT_FALSE(ViewAt(labels, 0).IsEnabled());
  AddCamera();
  AddLabelCanvas();
  // A renderer that arrives late also clears views that were marked before it came.
  Frames(1);
  EXPECT_TRUE(labels.ViewList().empty());
}

TEST_F(WorldUITest, ATargetThatInitialisesOnActivationGainsAViewEachTime) {
  BaseWorldUITarget& target = AddTarget("Pulse", {0, 0, 0}, /*initOnAwake=*/false);
  WorldUIContainer& labels = Labels();
  // This first view comes from the activation inside AddTarget; switching the object off and on
  // below adds the second.
  EXPECT_EQ(labels.ViewList().size(), 1u);
  target.Owner().SetActive(false);
  target.Owner().SetActive(true);
  EXPECT_EQ(labels.ViewList().size(), 2u);
  // One made on creation only.
  BaseWorldUITarget& once = AddTarget("Once", {0, 0, 0});
  once.Owner().SetActive(false);
  once.Owner().SetActive(true);
  // The count goes from 2 to 3: one view for the new target's creation and none for its second
  // activation.
  EXPECT_EQ(labels.ViewList().size(), 3u);
}

TEST_F(WorldUITest, WithoutACameraLabelsAreShownButNotPlacedUntilOneComes) {
  ExpectErrors();
  AddLabelCanvas();
  AddTarget("Heart", {1, 0, 1});
  WorldUIContainer& labels = Labels();
  Frames(2);
  // Two frames ran without a camera, so an error repeated each frame would count 2.
  EXPECT_EQ(log.CountErrors(), 1u) << "reported once";
  CountingView& view = ViewAt(labels, 0);
  EXPECT_TRUE(view.Owner().ActiveSelf());
  Engine::Camera& cam = AddCamera();
  Frames(1);
  ExpectOnScreenAt(view, cam, {1, 0, 1});
}

TEST_F(WorldUITest, AViewDestroyedByOtherCodeIsDroppedWithAnError) {
  ExpectErrors();
  AddCamera();
  AddLabelCanvas();
  AddTarget("A", {0, 0, 0});
  AddTarget("B", {1, 0, 0});
  WorldUIContainer& labels = Labels();
  Frames(1);
  // Read before the destruction, because this view moves from index 1 to index 0 when the first is
  // dropped.
  BaseWorldUITarget* second = ViewAt(labels, 1).Target();
  // Only the label is destroyed and its target lives on, yet no replacement view is made: one view
  // remains.
  SceneObject::Destroy(&ViewAt(labels, 0).Owner());
  Frames(1);
  EXPECT_EQ(log.CountErrors(), 1u);
  ASSERT_EQ(labels.ViewList().size(), 1u);
  EXPECT_EQ(ViewAt(labels, 0).Target(), second);
}

TEST_F(WorldUITest, ATargetWithoutATemplateOrContainerMakesNoViewAndSaysWhy) {
  ExpectErrors();
  SceneObject& o = ActiveScene().CreateObject("Bare");
  // The object is already active, so set-up runs during this call, with no template set.
  o.AddComponent<BaseWorldUITarget>();
  EXPECT_TRUE(Labels().ViewList().empty());
  EXPECT_TRUE(log.ContainsError("no view template"));
}
