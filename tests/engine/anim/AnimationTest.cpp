/*
 * Drives animation clips through a small object tree and checks the position, colour, float and
 * active state they leave behind. Clips are parsed from JSON text, given to a player on the root
 * "Rig", and sampled as the test steps the runtime's clock by hand. The first frame after Play
 * shows the clip's start and only later frames advance it, so many tests spend one frame or a
 * zero-length step before they measure. Further tests cover refused calls and clips, clip files,
 * the bool-driven animator, and clips authored before their object enters a scene.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimatedProperties.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/common/TestRuntime.h"

#include <nlohmann/json.hpp>

#include <limits>

using namespace Engine;

namespace {

// x goes 0 -> 2 over the clip's 2 seconds on the child "Arm/Hand"; "Light" blinks off at 1 s.
const char* SLIDE = R"({
  "name": "Slide", "length": 2, "wrapMode": "Once",
  "tracks": [
    { "path": "Arm/Hand", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [2, 0, 0] } ] },
    { "path": "Light", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 1, "value": false } ] },
    { "path": "Missing/Child", "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1] } ] },
    { "path": "Arm/Hand", "property": "float", "name": "_Progress", "keys": [ { "time": 0, "value": 0 }, { "time": 2, "value": 1 } ] },
    { "path": "Arm/Hand", "property": "color", "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 2, "value": [1, 0, 0, 0] } ] }
  ] })";

// The wrap argument replaces whatever "wrapMode" the text holds, because it is assigned after
// parsing; this lets one text run under several modes. A refused clip comes back as null.
std::shared_ptr<AnimationClip> Clip(const char* text, WrapMode wrap = WrapMode::Once) {
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "test");
  if (clip) clip->Wrap = wrap;
  return clip;
}

// Receives the float and colour tracks of SLIDE. The colour track there has no "name" and arrives
// as "_Color". Progress starts at -1, which no key of SLIDE yields, so a track that never arrived
// cannot pass for one sampled at 0.
struct Paintable : Component, IAnimatedProperties {
  float Progress = -1;
  Color Tint = Color::Black();
  bool SetAnimatedFloat(std::string_view property, float value) override {
    if (property != "_Progress") return false;
    Progress = value;
    return true;
  }
  bool SetAnimatedColor(std::string_view property, const Color& value) override {
    if (property != "_Color") return false;
    Tint = value;
    return true;
  }
};

class AnimationTest : public Testing::RuntimeTest {
 protected:
  AnimationTest() {
    // Lets the long steps below, up to 2 seconds, pass whole rather than be cut to a smaller
    // limit.
    runtime->GetClock().MaximumDeltaTime = 10;
    root = &ActiveScene().CreateObject("Rig");
    hand = &root->CreateChild("Arm").CreateChild("Hand");
    light = &root->CreateChild("Light");
    paint = &hand->AddComponent<Paintable>();
  }
  // The root is already active when the component is added, so autoPlay cannot start the clip
  // here; it takes effect at the next activation. The root owns the player, so the reference ends
  // with the component.
  Animation& Player(std::shared_ptr<AnimationClip> clip, bool autoPlay = false) {
    auto& player = root->AddComponent<Animation>();
    player.PlayAutomatically = autoPlay;
    player.AddClip(std::move(clip));
    return player;
  }
  float HandX() const { return hand->GetTransform().LocalPosition().x; }

  SceneObject* root = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* light = nullptr;
  Paintable* paint = nullptr;
};

}  // namespace

TEST_F(AnimationTest, PlayingAClipSamplesEveryTrackInTheAnimationPhase) {
  Animation& player = Player(Clip(SLIDE));
  ASSERT_TRUE(player.Play("Slide"));
  EXPECT_EQ(HandX(), 0.0f);
  Step(0.5);  // the first sample shows time 0, the next ones advance
  EXPECT_EQ(HandX(), 0.0f);
  Step(0.5);
  // 0.5 s of 2 s is a quarter of the way: x is 2 * 0.25 = 0.5, the float is 0.25, and green and
  // alpha have fallen from 1 to 0.75.
  EXPECT_NEAR(HandX(), 0.5f, 1e-5f);
  EXPECT_NEAR(paint->Progress, 0.25f, 1e-5f);
  EXPECT_NEAR(paint->Tint.G, 0.75f, 1e-5f);
  EXPECT_NEAR(paint->Tint.A, 0.75f, 1e-5f);  // three-number colours are opaque
  EXPECT_TRUE(light->ActiveSelf());
  // Now at 1.25 s, past the key at 1 s. The next step would reach 2.25 s, beyond the end.
  Step(0.75);
  EXPECT_FALSE(light->ActiveSelf());  // stepped, at 1 s
  Step(1.0);
  EXPECT_EQ(HandX(), 2.0f);  // a Once clip stops at its end and holds it
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(player.State("Slide")->NormalizedTime(), 1.0f, 1e-6f);
}

TEST_F(AnimationTest, NormalizedTimeWritesAreSampledAsWrittenAndUnclamped) {
  struct Case {
    WrapMode Wrap;
    float Written;
    float ExpectedX;
  };
  // The expected x is twice the wrapped position. For 1.25, Loop keeps the fraction 0.25, giving
  // 0.5, while PingPong turns back to 0.75, giving 1.5. Once and ClampForever hold the nearer end,
  // so 1.5 and 3 give 2, and -1 gives 0.
  const Case cases[] = {
      {WrapMode::Once, 0.25f, 0.5f}, {WrapMode::Once, 1.5f, 2.0f},      {WrapMode::Once, -1.0f, 0.0f},
      {WrapMode::Loop, 1.25f, 0.5f}, {WrapMode::PingPong, 1.25f, 1.5f}, {WrapMode::ClampForever, 3.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Wrap) * 100 + c.Written);
    root->SetActive(false);
    // Removes the player of the previous case, which would otherwise go on moving the same hand.
    // Counting down keeps the remaining indices valid when a removal shortens the list, and
    // testing before the decrement ends the loop at 0 without using a wrapped index.
    for (std::size_t i = root->ComponentCount(); i-- > 0;)
      if (auto* a = dynamic_cast<Animation*>(&root->GetComponentAt(i))) SceneObject::DestroyComponent(a);
    root->SetActive(true);
    Animation& player = Player(Clip(SLIDE, c.Wrap));
    ASSERT_TRUE(player.Play("Slide"));
    AnimationState& state = *player.State("Slide");
    Step(0.5);
    state.SetNormalizedTime(c.Written);
    EXPECT_FLOAT_EQ(state.NormalizedTime(), c.Written);  // read back as written
    Step(0.5);                                           // sampled at the written time, not advanced this frame
    EXPECT_NEAR(HandX(), c.ExpectedX, 1e-5f);
    // Time is not wrapped either: 1.25 written on the 2 s clip reads back as 2.5 s.
    EXPECT_FLOAT_EQ(state.Time(), c.Written * 2);
  }
}

TEST_F(AnimationTest, SpeedZeroFreezesAndNegativeSpeedPlaysBackwards) {
  Animation& player = Player(Clip(SLIDE));
  player.Play("Slide");
  AnimationState& state = *player.State("Slide");
  // Uses up the frame that shows time 0, so the next step lands on 1 s, where x is 1.
  Frames(1);
  Step(1.0);
  state.SetSpeed(0);
  Step(1.0);
  EXPECT_NEAR(HandX(), 1.0f, 1e-5f);
  EXPECT_TRUE(player.IsPlaying());  // frozen, not stopped
  state.SetSpeed(-1);
  Step(0.5);
  EXPECT_NEAR(HandX(), 0.5f, 1e-5f);
  // From 0.5 s back by 1 s would be -0.5 s; a Once clip stops at its start just as it does at its
  // end.
  Step(1.0);
  EXPECT_EQ(HandX(), 0.0f);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationTest, ScrubbingEveryFrameShowsExactlyTheWrittenTime) {
  Animation& player = Player(Clip(SLIDE));
  player.Play("Slide");
  AnimationState& state = *player.State("Slide");
  // Runs from the end to the start, so i = 3 writes 0.7 and expects x = 1.4. Beginning at 1.0 also
  // shows that reaching the end of a Once clip does not keep later writes from being sampled.
  for (int i = 0; i <= 10; ++i) {
    state.SetNormalizedTime(1.0f - static_cast<float>(i) / 10.0f);
    Frames(1);
    EXPECT_NEAR(HandX(), 2.0f * (1.0f - static_cast<float>(i) / 10.0f), 1e-5f);
  }
}

TEST_F(AnimationTest, ScaledTimeStopsAtTimeScaleZeroUnlessTheStateIgnoresIt) {
  Animation& player = Player(Clip(SLIDE));
  player.Play("Slide");
  Frames(1);
  Time::SetTimeScale(0);
  Step(1.0);
  EXPECT_EQ(HandX(), 0.0f);
  // Set on the player, while the time scale is still 0. The result is 1 and not 2, so the second
  // that passed while frozen is not made up.
  player.IgnoreTimeScale = true;
  Step(1.0);
  EXPECT_NEAR(HandX(), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, PlayRestartsFromZeroAndStopsTheOtherStates) {
  auto other = Clip(R"({ "name": "Other", "length": 1, "tracks": [] })");
  Animation& player = Player(Clip(SLIDE));
  player.AddClip(other);
  player.Play("Slide");
  // The zero-length step takes the first sample, so the next one moves the clip to 1 s. Without
  // that progress the check for time 0 after the restart would prove nothing.
  Step(0);
  Step(1.0);
  player.Play("Other");
  EXPECT_FALSE(player.IsPlaying("Slide"));
  EXPECT_TRUE(player.IsPlaying("Other"));
  player.Play("Slide");
  EXPECT_EQ(player.State("Slide")->Time(), 0.0f);
  EXPECT_EQ(player.State("Nope"), nullptr);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnActivation) {
  Animation& player = Player(Clip(SLIDE), true);
  EXPECT_FALSE(player.IsPlaying());  // clips added after activation wait for the next one
  // The clip is known by now, so this second activation has something to start.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(player.IsPlaying("Slide"));
}

TEST_F(AnimationTest, BadCallsAreRefusedWithAnError) {
  ExpectErrors();
  Animation& player = Player(Clip(SLIDE));
  EXPECT_FALSE(player.Play("Nope"));
  EXPECT_EQ(player.AddClip(nullptr), nullptr);
  EXPECT_EQ(player.AddClip(Clip(SLIDE)), nullptr);  // same name again
  AnimationState& state = *player.State("Slide");
  state.SetNormalizedTime(0.5f);
  // From here on the values are not finite. Each is refused and leaves the earlier one in place:
  // 0.5 for the normalized time, 1 for the speed.
  state.SetNormalizedTime(std::numeric_limits<float>::quiet_NaN());
  state.SetTime(std::numeric_limits<float>::infinity());
  state.SetSpeed(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(state.NormalizedTime(), 0.5f);
  EXPECT_EQ(state.Speed(), 1.0f);
  // One error for each refused call: the unknown name, the null clip, the repeated name, and the
  // three non-finite numbers.
  EXPECT_EQ(log.CountErrors(), 6u);
}

TEST_F(AnimationTest, MalformedClipsAreRejectedWithTheReason) {
  ExpectErrors();
  struct Case {
    const char* Json;
    const char* Reason;
  };
  // Each text is valid JSON, so the parser accepts it and the refusal comes from FromJson. The
  // reason is a fragment of the logged message; rewording a message means changing it here too.
  const Case cases[] = {
      {R"([1, 2])", "JSON object"},
      {R"({ "tracks": [ { "keys": [ { "time": 0, "value": 1 } ] } ] })", "\"property\" is missing"},
      {R"({ "tracks": [ { "property": "size", "keys": [ { "time": 0, "value": 1 } ] } ] })", "unknown property"},
      {R"({ "tracks": [ { "property": "position", "keys": [ { "time": 0, "value": [1, 2] } ] } ] })", "[x, y, z]"},
      {R"({ "tracks": [ { "property": "float", "keys": [ { "time": 0, "value": 1 } ] } ] })", "needs a \"name\""},
      {R"({ "tracks": [ { "property": "active", "keys": [] } ] })", "non-empty"},
      {R"({ "tracks": [ { "property": "float", "name": "a", "keys": [ { "time": 1, "value": 0 }, { "time": 0.5, "value": 1 } ] } ] })",
       "comes before"},
      {R"({ "wrapMode": "Forever" })", "wrapMode"},
      {R"({ "length": -1 })", "negative"},
      {R"({ "length": "long" })", "number"},
  };
  for (const Case& c : cases) {
    // Without this, the file name logged for an earlier case would satisfy the check for a later
    // one.
    log.Clear();
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(c.Json), "clips/bad.clip.json"), nullptr) << c.Json;
    EXPECT_TRUE(log.ContainsError("clips/bad.clip.json")) << c.Json;
    EXPECT_TRUE(log.ContainsError(c.Reason)) << c.Json;
  }
}

TEST_F(AnimationTest, ClipFilesAreNamedAfterTheFileUnlessTheyNameThemselves) {
  Testing::TempDir dir;
  const std::string path = Files::Join(dir.Path(), "incision.clip.json");
  // The text gives no name, length or wrap mode, so all three come from elsewhere: the file name
  // without ".clip.json", the last key, and the default Once.
  ASSERT_TRUE(Files::WriteAtomic(
      path, R"({ "tracks": [ { "property": "scale", "keys": [ { "time": 1.5, "value": [2, 2, 2] } ] } ] })"));
  auto clip = AnimationClip::LoadFile(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->AssetName(), "incision");
  EXPECT_EQ(clip->Length, 1.5f);  // the last key's time
  EXPECT_EQ(clip->Wrap, WrapMode::Once);
  // The flag is read only at teardown, so it excuses error lines from the whole test, not just
  // those after this call.
  ExpectErrors();
  EXPECT_EQ(AnimationClip::LoadFile(Files::Join(dir.Path(), "absent.clip.json")), nullptr);
}

TEST_F(AnimationTest, AnimatorBoolParametersChooseTheClip) {
  auto open = Clip(R"({ "name": "Open", "length": 1, "tracks": [ { "path": "Arm/Hand", "property": "position",
      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 0, 0] } ] } ] })");
  auto closed = Clip(R"({ "name": "Closed", "length": 1, "tracks": [ { "path": "Arm/Hand", "property": "position",
      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [-1, 0, 0] } ] } ] })");
  Animator& animator = root->AddComponent<Animator>();
  // The rule picks "Open" while the parameter is true. A parameter never set reads as false, so
  // the animator begins with the default clip. The clips move the hand in opposite directions, so
  // the sign of x tells which one is playing.
  animator.Rules.push_back({"IsOpen", true, open});
  animator.DefaultClip = closed;
  EXPECT_FALSE(animator.GetBool("IsOpen"));
  Step(0);
  Step(0.5);
  EXPECT_EQ(animator.CurrentClip(), closed.get());
  EXPECT_NEAR(HandX(), -0.5f, 1e-5f);
  animator.SetBool("IsOpen", true);
  EXPECT_TRUE(animator.GetBool("IsOpen"));
  Step(0.5);  // picked this frame: starts from its first frame
  EXPECT_EQ(animator.CurrentClip(), open.get());
  EXPECT_EQ(HandX(), 0.0f);
  Step(2.0);
  EXPECT_EQ(HandX(), 1.0f);  // a Once clip holds its end
  animator.SetBool("IsOpen", false);
  // The first quarter second only switches to "Closed" and shows its start; the second advances it
  // to 0.25 s, hence x = -0.25 and not -0.5.
  Step(0.25);
  Step(0.25);
  EXPECT_NEAR(HandX(), -0.25f, 1e-5f);
}

TEST_F(AnimationTest, APlayerSwitchedOffByItsOwnClipStopsSamplingSafely) {
  // The empty path means the object holding the player. Its track comes before the hand's, so at
  // 0.75 s the root is switched off while a further track of the same clip is still listed.
  auto off = Clip(R"({ "name": "Off", "length": 1, "tracks": [
      { "path": "", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.5, "value": false } ] },
      { "path": "Arm/Hand", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 0, 0] } ] } ] })");
  Animation& player = Player(off);
  player.Play("Off");
  Frames(1);
  Step(0.75);
  EXPECT_FALSE(root->ActiveSelf());
  Step(1.0);
  // The player must also have left the system's list, so that later frames no longer visit it.
  EXPECT_EQ(AnimationSystem::Of(*runtime).Count(), 0u);
}

namespace {
// Stands in for the loader's field reader: fills the authored clip list through Describe.
struct ClipListWriter {
  Animation* Target;
  std::shared_ptr<AnimationClip> Clip;
  // Describe passes members of many types through here. The compile-time test keeps push_back out
  // of the instances for other types, where it would not compile, and the name picks the right
  // list. Returning the writer lets the Field calls be chained.
  template <class M>
  ClipListWriter& Field(std::string_view name, M Animation::*member) {
    if constexpr (std::is_same_v<M, std::vector<std::shared_ptr<AnimationClip>>>) {
      if (name == "_clips") (Target->*member).push_back(Clip);
    }
    return *this;
  }
};
}  // namespace

TEST_F(AnimationTest, AuthoredClipsBecomeStatesOnCreationAndPlayOnActivation) {
  // Built outside any scene, so the clip list can be filled before the component is created, as
  // with a loaded scene. AddRoot then creates the states and activates the player;
  // PlayAutomatically is left at its default, which has to be on for this test.
  auto rig = SceneObject::CreateDetached("Authored");
  rig->CreateChild("Arm").CreateChild("Hand");
  Animation& player = rig->AddComponent<Animation>();
  ClipListWriter writer{&player, Clip(SLIDE)};
  Animation::Describe(writer);
  EXPECT_EQ(player.StateCount(), 0u);  // dormant until it is in a scene
  // Only ownership moves to the scene; the object stays where it is, so the player reference
  // remains valid.
  SceneObject& attached = ActiveScene().AddRoot(std::move(rig));
  EXPECT_EQ(player.StateCount(), 1u);
  EXPECT_TRUE(player.IsPlaying("Slide"));
  Step(0);
  Step(1.0);
  EXPECT_NEAR(attached.Find("Arm/Hand")->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
}
