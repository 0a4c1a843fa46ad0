/*
 * Checks that a camera turns world points into screen points and rays and back without loss, that
 * Camera::Main picks the right camera, and that unusable numbers are refused. Screen points are in
 * pixels with y up, and their z is the depth in front of the camera. Expected pixels follow the
 * runtime's screen size, 540 x 960 until a test changes it. Cameras come from MakeCamera and
 * vectors are compared through ExpectNear.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class CameraTest : public Testing::RuntimeTest {
 protected:
  // The scene object owns the camera, so the returned reference is good only until that object is
  // destroyed.
  Camera& MakeCamera(Vec3 position, Vec3 euler, bool ortho = false) {
    SceneObject& o = ActiveScene().CreateObject("Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.SetOrthographic(ortho);
    return c;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PointStraightAheadLandsInTheMiddleOfTheScreen) {
  Camera& c = MakeCamera({1, 2, 3}, {0, 0, 0});
  Vec3 s = c.WorldToScreenPoint({1, 2, 13});
  // The camera stands at z = 3 and the point at z = 13, hence depth 10; half of 540 x 960 gives
  // the pixel.
  ExpectNear(s, {270, 480, 10});
  // The top edge of the view at depth 10 is tan(30°) * 10 above the axis, with y up on screen.
  Vec3 top = c.WorldToScreenPoint({1, 2 + std::tan(30 * Math::DEG_TO_RAD) * 10, 13});
  EXPECT_NEAR(top.y, 960, 1e-2);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForPerspectiveAndOrthographicCameras) {
  struct Case {
    Vec3 Position, Euler;
    bool Ortho;
  };
  const Case cases[] = {
      {{0, 10, 0}, {90, 0, 0}, false},   // looking straight down on the table
      {{0, 8, -4}, {60, 15, 0}, false},  // tilted and turned
      {{3, 5, 2}, {70, 0, 10}, true},
      {{0, 0, -10}, {0, 0, 0}, true},
  };
  const Vec3 points[] = {{0, 0, 0}, {1.5f, 0.2f, -0.7f}, {-2, 1, 3}};
  for (const Case& k : cases) {
    Camera& c = MakeCamera(k.Position, k.Euler, k.Ortho);
    for (const Vec3& p : points) {
      Vec3 screen = c.WorldToScreenPoint(p);
      // The way back needs the depth, because a pixel alone names a whole ray. Each point must
      // therefore lie in front of each camera.
      ASSERT_GT(screen.z, 0);
      ExpectNear(c.ScreenToWorldPoint(screen), p);
      // The ray through that pixel passes through the point.
      Ray ray = c.ScreenPointToRay(Vec2(screen.x, screen.y));
      EXPECT_NEAR(glm::length(ray.Direction), 1, 1e-5);
      // With a direction of length 1 the dot product is the distance to the spot on the ray
      // nearest the point. That spot equals the point only if the ray passes through it.
      float along = glm::dot(p - ray.Origin, ray.Direction);
      ExpectNear(ray.GetPoint(along), p);
    }
    SceneObject::Destroy(&c.Owner());
    Frames(1);
  }
}

TEST_F(CameraTest, ProjectionFollowsTheScreenSizeAndTheCameraTransform) {
  Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Changed after the camera was made and without telling it, so a projection cached at creation
  // would fail here.
  runtime->Screen = {1080, 1920};
  ExpectNear(c.WorldToScreenPoint({0, 0, 5}), {540, 960, 5});
  c.GetTransform().SetPosition({1, 0, 0});
  EXPECT_LT(c.WorldToScreenPoint({0, 0, 5}).x, 540);
  // The view matrix path used for drawing agrees with the direct projection.
  Vec4 clip = c.ViewProjection() * Vec4(0.5f, 0.3f, 5, 1);
  Vec3 s = c.WorldToScreenPoint({0.5f, 0.3f, 5});
  // Dividing by w gives -1 to 1 across the screen, and halving and shifting gives 0 to 1: a clip x
  // of 0 becomes pixel 540.
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1080, s.x, 1e-2);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 1920, s.y, 1e-2);
}

TEST_F(CameraTest, MainPrefersTaggedCamerasThenDepth) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(), &a);  // equal depth: the first activated
  b.SetDepth(2);
  EXPECT_EQ(Camera::Main(), &b);
  // The other camera still has the greater depth, 2 against 0, so the tag has to be weighed first.
  a.Owner().SetTag(Camera::MAIN_CAMERA_TAG);
  EXPECT_EQ(Camera::Main(), &a);
  a.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), &b);
}

TEST_F(CameraTest, NonFiniteInputIsRejected) {
  ExpectErrors();
  Camera& c = MakeCamera({0, 1, 0}, {0, 0, 0});
  float nan = std::nanf("");
  ExpectNear(c.WorldToScreenPoint({nan, 0, 1}), Vec3(0));
  ExpectNear(c.ScreenToWorldPoint({0, INFINITY, 1}), Vec3(0));
  Ray ray = c.ScreenPointToRay(Vec2(nan, 0));
  ExpectNear(ray.Origin, {0, 1, 0});
  ExpectNear(ray.Direction, {0, 0, 1});
  c.SetFieldOfView(nan);
  // The near plane would lie beyond the far one, so the near distance stays at 0.3.
  c.SetClipPlanes(5, 1);
  c.SetOrthographicSize(-1);
  EXPECT_EQ(c.FieldOfView(), 60);
  EXPECT_FLOAT_EQ(c.NearClipPlane(), 0.3f);
  EXPECT_EQ(c.OrthographicSize(), 5);
  // Three conversions and three setters were given bad values, and each has to log at least one
  // error.
  EXPECT_GE(log.CountErrors(), 6u);
}

}  // namespace
