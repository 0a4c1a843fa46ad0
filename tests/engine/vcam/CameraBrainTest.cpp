/*
 * Checks how the camera brain picks a live virtual camera and moves an output transform and lens
 * to it. Cameras register by being active, the highest priority wins, and a change of winner
 * starts a timed blend from the current view. The tests run one frame so that the brain notices a
 * change, then step the clock by exact fractions of the 0.5 s default blend and compare the pose.
 * Midpoints can be checked exactly because the default easing is symmetric.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/common/TestRuntime.h"

#include <limits>

using namespace Engine;

namespace {

class CameraBrainTest : public Testing::RuntimeTest {
 protected:
  CameraBrainTest() {
    // Lets the long steps below, up to 1 s, pass as one frame's delta without being cut short.
    runtime->GetClock().MaximumDeltaTime = 10;
    output = &ActiveScene().CreateObject("Main Camera").GetTransform();
    // The brain writes the pose to the transform itself, but hands the lens to this callback,
    // which keeps it for the checks.
    Brain().SetOutput(output, [this](const CameraLens& lens) { shownLens = lens; });
  }
  CameraBrain& Brain() { return CameraBrain::Of(*runtime); }
  VirtualCamera& MakeCamera(const char* name, const Vec3& position, int priority, bool active = true, float fov = 60) {
    SceneObject& o = ActiveScene().CreateObject(name);
    o.GetTransform().SetPosition(position);
    // Deactivated before the camera component is added, so a camera made inactive does not take
    // part until a test activates its object.
    o.SetActive(active);
    auto& cam = o.AddComponent<VirtualCamera>();
    cam.SetPriority(priority);
    CameraLens lens;
    lens.FieldOfView = fov;
    cam.SetLens(lens);
    return cam;
  }

  Transform* output = nullptr;
  CameraLens shownLens;
};

void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(CameraBrainTest, TheFirstCameraIsACutAndTheHighestPriorityIsLive) {
  VirtualCamera& low = MakeCamera("Overview", {0, 10, 0}, 10);
  VirtualCamera& high = MakeCamera("Close", {0, 2, 0}, 20, false);
  Frames(1);
  // A single frame is enough to reach the pose: with no earlier camera there is nothing to blend
  // from.
  ExpectVec(output->Position(), {0, 10, 0});
  EXPECT_TRUE(low.IsLive());
  high.Owner().SetActive(true);
  Frames(1);
  // The new camera counts as live from the switch on, while the view is still on its way to it.
  EXPECT_TRUE(high.IsLive());
  EXPECT_TRUE(Brain().IsBlending());
}

TEST_F(CameraBrainTest, BlendsPassTheEasedMidpointAndEndOnTheNewCamera) {
  MakeCamera("Overview", {0, 10, 0}, 10, true, 60);
  VirtualCamera& close = MakeCamera("Close", {4, 2, 0}, 20, false, 40);
  close.GetTransform().SetRotation(Math::EulerToQuat({90, 0, 0}));
  Frames(1);
  close.Owner().SetActive(true);
  Frames(1);  // the switch: still showing the overview
  // The switching frame uses up none of the blend time, which is what makes the steps below land
  // on exact fractions.
  ExpectVec(output->Position(), {0, 10, 0});
  Step(0.25);  // half the default 0.5 s; a symmetric curve is at half way
  ExpectVec(output->Position(), {2, 6, 0});
  EXPECT_NEAR(Math::Angle(output->Rotation(), Math::EulerToQuat({45, 0, 0})), 0.0f, 0.05f);
  EXPECT_NEAR(shownLens.FieldOfView, 50.0f, 1e-3f);
  Step(0.125);  // eased: three quarters of the time is more than three quarters of the way
  // A linear blend would be at exactly 3 here.
  EXPECT_GT(output->Position().x, 3.0f);
  Step(0.125);
  ExpectVec(output->Position(), {4, 2, 0});
  // Compared exactly: a finished blend shows the target's own lens, with no rounding left from
  // interpolation.
  EXPECT_EQ(shownLens.FieldOfView, 40.0f);
  EXPECT_FALSE(Brain().IsBlending());
}

TEST_F(CameraBrainTest, PriorityTiesGoToTheMostRecentlyActivated) {
  VirtualCamera& a = MakeCamera("A", {1, 0, 0}, 10);
  VirtualCamera& b = MakeCamera("B", {2, 0, 0}, 10);
  Frames(1);
  EXPECT_TRUE(b.IsLive());
  a.Owner().SetActive(false);
  // Switching off and on between two frames counts as a new activation, although no frame saw the
  // camera inactive.
  a.Owner().SetActive(true);
  Frames(1);
  EXPECT_TRUE(a.IsLive());
  Step(1.0);
  ExpectVec(output->Position(), {1, 0, 0});
  b.SetPriority(11);  // priority beats recency
  Frames(1);
  EXPECT_TRUE(b.IsLive());
}

TEST_F(CameraBrainTest, DeactivatingTheLiveCameraBlendsBackToTheRemainingOne) {
  MakeCamera("Overview", {0, 10, 0}, 10);
  VirtualCamera& close = MakeCamera("Close", {0, 2, 0}, 20);
  Frames(1);
  ExpectVec(output->Position(), {0, 2, 0});  // both active from the start: a cut to the highest
  close.Owner().SetActive(false);
  Frames(1);
  Step(0.25);
  ExpectVec(output->Position(), {0, 6, 0});
  Step(0.25);
  ExpectVec(output->Position(), {0, 10, 0});
}

TEST_F(CameraBrainTest, ASwitchInMidBlendStartsFromWhereTheViewIs) {
  MakeCamera("A", {0, 0, 0}, 10);
  VirtualCamera& b = MakeCamera("B", {8, 0, 0}, 20, false);
  Frames(1);
  b.Owner().SetActive(true);
  Frames(1);
  Step(0.25);
  ExpectVec(output->Position(), {4, 0, 0});
  b.Owner().SetActive(false);  // back to A from the middle
  Frames(1);
  ExpectVec(output->Position(), {4, 0, 0});  // no jump
  Step(0.25);
  // The second blend runs from the interrupted position 4 to 0 over a full 0.5 s, so half of that
  // time gives 2.
  ExpectVec(output->Position(), {2, 0, 0});
}

TEST_F(CameraBrainTest, DestroyedCamerasAndOutputsAreDroppedSafely) {
  MakeCamera("A", {1, 0, 0}, 10);
  VirtualCamera& b = MakeCamera("B", {2, 0, 0}, 20);
  Frames(1);
  SceneObject::Destroy(&b.Owner());
  Frames(1);
  EXPECT_EQ(Brain().LiveCamera()->Owner().Name(), "A");
  SceneObject::Destroy(&output->Owner());
  Frames(40);  // the brain goes on without an output
  // The output transform is gone, so the pose is read from the brain. The 40 frames are long
  // enough for the blend from B to A to end.
  ExpectVec(Brain().CurrentPose().Position, {1, 0, 0});
}

TEST_F(CameraBrainTest, BlendTimeFollowsTheTimeScaleUnlessIgnored) {
  MakeCamera("A", {0, 0, 0}, 10);
  VirtualCamera& b = MakeCamera("B", {8, 0, 0}, 20, false);
  Frames(1);
  b.Owner().SetActive(true);
  Frames(1);
  Time::SetTimeScale(0);
  Step(1.0);
  // The step is twice the blend's length, yet with time stopped the view has not moved.
  ExpectVec(output->Position(), {0, 0, 0});
  Brain().IgnoreTimeScale = true;
  Step(0.25);
  // Unscaled time counts from here on: 0.25 s is half the blend, and the second spent frozen is
  // not made up.
  ExpectVec(output->Position(), {4, 0, 0});
}

TEST_F(CameraBrainTest, AZeroBlendCutsAndBadSettingsAreRefused) {
  ExpectErrors();
  MakeCamera("A", {0, 0, 0}, 10);
  VirtualCamera& b = MakeCamera("B", {8, 0, 0}, 20, false);
  Brain().SetDefaultBlend({-1, Ease::Linear});
  Brain().SetDefaultBlend({std::numeric_limits<float>::quiet_NaN(), Ease::Linear});
  EXPECT_EQ(Brain().DefaultBlend().Duration, 0.5f);
  CameraLens bad;
  bad.FieldOfView = 0;
  b.SetLens(bad);
  // Back to default values, so that the clip planes in the wrong order are the sole reason for the
  // second refusal.
  bad = CameraLens{};
  bad.NearClipPlane = 10;
  bad.FarClipPlane = 1;
  b.SetLens(bad);
  EXPECT_EQ(b.Lens().FieldOfView, 60.0f);
  // Two refused blends and two refused lenses.
  EXPECT_EQ(log.CountErrors(), 4u);
  Brain().SetDefaultBlend({0, Ease::Linear});
  // A has to be live first. Otherwise B would be the first camera, which cuts whatever the blend
  // setting.
  Frames(1);
  b.Owner().SetActive(true);
  Frames(1);
  ExpectVec(output->Position(), {8, 0, 0});
  EXPECT_FALSE(Brain().IsBlending());
}
