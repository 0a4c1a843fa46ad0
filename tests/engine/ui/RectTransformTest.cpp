/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a window
 * rectangle, and how the canvas scale feeds into that. The tests build a canvas in a 540 x 960
 * window, change values through setters and read the result back without running a frame, so it
 * must be current on read. Layout values are in canvas units and screen values in pixels, half as
 * large at this scale, with y growing upwards from the bottom-left corner. Later tests cover hit
 * bounds, refused input and the setters that solve for a screen position or a size.
 */
#include "tests/engine/ui/UiTestFixture.h"

#include <cmath>
#include <limits>

namespace Engine::Ui::Testing {
namespace {

void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.X, x, 1e-3f);
  EXPECT_NEAR(r.Y, y, 1e-3f);
  EXPECT_NEAR(r.W, w, 1e-3f);
  EXPECT_NEAR(r.H, h, 1e-3f);
}

TEST_F(UiTest, CanvasScalesTheReferenceLayoutToTheWindow) {
  Canvas& canvas = MakeCanvas();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas.CanvasSize(), Vec2(1080, 1920));
  ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), 0, 0, 540, 960);
}

struct ScalerCase {
  int Width, Height;
  float Match;
  float Expected;
};

TEST_F(UiTest, ScalerBlendsWidthAndHeightRatiosInLogSpace) {
  // The two ratios are width / 1080 and height / 1920, blended as a weighted geometric mean. For
  // 1080 x 960 they are 1 and 0.5, so a match of 0.5 gives sqrt(1 * 0.5) = 0.7071, where a linear
  // blend would give 0.75.
  const ScalerCase cases[] = {
      {540, 960, 0, 0.5f},
      {540, 960, 1, 0.5f},
      {1080, 960, 0, 1.0f},
      {1080, 960, 1, 0.5f},
      {1080, 960, 0.5f, std::sqrt(0.5f)},
      {2160, 1920, 0.5f, 1.41421356f},
      {0, 960, 0.5f, 1.0f},  // a window without area must not produce an infinite or zero scale
  };
  Canvas& canvas = MakeCanvas();
  auto* scaler = canvas.GetComponent<CanvasScaler>();
  for (const auto& c : cases) {
    runtime->Screen = {c.Width, c.Height};
    scaler->SetMatchWidthOrHeight(c.Match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.Expected, 1e-4f) << c.Width << "x" << c.Height << " match " << c.Match;
  }
}

// In the "right column, offset" row the pivot is the right edge, at 1080 - 20 = 1060 units, and
// the width is an anchor span of 0 plus 100. So x runs 960..1060 units, which is pixels 480..530.
struct AnchorCase {
  const char* Name;
  Vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
  PixelRect Expected;  // window pixels, canvas scale 0.5
};

TEST_F(UiTest, AnchoredRectanglesLandWhereTheirAnchorsSay) {
  // Canvas 1080 x 1920 units = 540 x 960 pixels.
  const AnchorCase cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {5, 10, 100, 50}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {435, 900, 100, 50}},
      {"stretch everywhere", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"stretch with a 40-unit inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, {20, 20, 500, 920}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300}, {0, 0, 540, 150}},
      {"right column, offset", {1, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {100, 0}, {480, 0, 50, 960}},
      {"zero size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {270, 480, 0, 0}},
      {"negative size is empty", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {-50, 20}, {50, 50, 0, 10}},
  };
  Canvas& canvas = MakeCanvas();
  for (const auto& c : cases) {
    RectTransform& r = MakeElement(canvas.Owner(), c.Name, c.Position, c.SizeDelta);
    // MakeElement has already set position and size delta, so the expected rectangles hold as long
    // as changing anchors or pivot leaves those two values alone.
    r.SetAnchors(c.AnchorMin, c.AnchorMax);
    r.SetPivot(c.Pivot);
    SCOPED_TRACE(c.Name);
    ExpectRect(r.ScreenRect(), c.Expected.X, c.Expected.Y, c.Expected.W, c.Expected.H);
  }
}

TEST_F(UiTest, ChildRectanglesFollowTheirParentAndItsScale) {
  Canvas& canvas = MakeCanvas();
  // Parent: 400 x 200 units centred; child stretched over its right half with a 10-unit margin.
  RectTransform& parent = MakeElement(canvas.Owner(), "Parent", {0, 0}, {400, 200});
  RectTransform& child = MakeElement(parent.Owner(), "Child", {0, 0}, {-20, -20});
  // With stretched anchors the size delta of -20 shrinks the anchored area, by 10 units on either
  // side because the pivot is centred.
  child.SetAnchors({0.5f, 0}, {1, 1});
  // Parent spans units 340..740 x 860..1060; child 550..730 x 870..1050 -> pixels half that.
  ExpectRect(child.ScreenRect(), 275, 435, 90, 90);

  // A plain object in between is transparent to layout.
  SceneObject& plain = parent.Owner().CreateChild("Plain");
  RectTransform& grandchild = MakeElement(plain, "Grandchild", {0, 0}, {100, 100}, {0, 0});
  // With its pivot in the corner the rectangle starts at the parent's lower-left, units (340,
  // 860). The centred pivot from MakeElement would put it 50 units further left and down.
  grandchild.SetPivot({0, 0});
  ExpectRect(grandchild.ScreenRect(), 170, 430, 50, 50);

  // Scaling the parent by 2 around its centre doubles the child around that centre.
  parent.Owner().GetTransform().SetLocalScale({2, 2, 1});
  // The centre is pixel (270, 480). The child's left edge was 5 pixels right of it and its bottom
  // edge 45 below, so doubling gives 270 + 10 and 480 - 90.
  ExpectRect(child.ScreenRect(), 280, 390, 180, 180);
}

TEST_F(UiTest, ContainsPointIsHalfOpenAndNeverTrueForEmptyOrBadInput) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement(canvas.Owner(), "Box", {20, 20}, {40, 40}, {0, 0});
  r.SetPivot({0, 0});  // pixels [10, 30) x [10, 30)
  EXPECT_TRUE(r.ContainsScreenPoint({10, 10}));
  EXPECT_TRUE(r.ContainsScreenPoint({29.9f, 29.9f}));
  // The right edge itself is outside, so two boxes that touch at x = 30 do not both claim that
  // point.
  EXPECT_FALSE(r.ContainsScreenPoint({30, 20}));
  EXPECT_FALSE(r.ContainsScreenPoint({20, 9.9f}));
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(r.ContainsScreenPoint({nan, 20}));
  EXPECT_FALSE(r.ContainsScreenPoint({std::numeric_limits<float>::infinity(), 20}));
  // The range becomes [10, 10), which holds no point, not even the corner that hit before.
  r.SetSizeDelta({0, 0});
  EXPECT_FALSE(r.ContainsScreenPoint({10, 10}));
}

TEST_F(UiTest, NonFiniteValuesAreRejectedAndThePreviousValueKept) {
  ExpectErrors();
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement(canvas.Owner(), "Box", {10, 20}, {30, 40});
  float nan = std::numeric_limits<float>::quiet_NaN();
  float inf = std::numeric_limits<float>::infinity();
  r.SetAnchoredPosition({nan, 0});
  r.SetSizeDelta({0, inf});
  // One bad component refuses the whole call: the valid maximum (1, 1) is dropped too, as the
  // AnchorMax check below shows.
  r.SetAnchors({nan, 0}, {1, 1});
  r.SetPivot({0, -inf});
  r.SetScreenPosition({nan, nan});
  // Finite, yet refused: SetSize takes no negative length, although a negative size delta is
  // accepted and gives an empty rectangle.
  r.SetSize({-1, 5});
  EXPECT_EQ(r.AnchoredPosition(), Vec2(10, 20));
  EXPECT_EQ(r.SizeDelta(), Vec2(30, 40));
  EXPECT_EQ(r.AnchorMin(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(r.AnchorMax(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(r.Pivot(), Vec2(0.5f, 0.5f));
  // One error for each of the six setter calls above, even where both components are bad.
  EXPECT_EQ(log.CountErrors(), 6u);

  auto* scaler = canvas.GetComponent<CanvasScaler>();
  scaler->SetReferenceResolution({0, 1920});
  scaler->SetMatchWidthOrHeight(nan);
  scaler->SetScaleFactor(-1);
  EXPECT_EQ(scaler->ReferenceResolution(), Vec2(1080, 1920));
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(log.CountErrors(), 9u);
}

TEST_F(UiTest, ScreenPositionPlacesThePivotOnAPixel) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = MakeElement(canvas.Owner(), "Parent", {100, -50}, {400, 400}, {0.25f, 0.75f});
  parent.Owner().GetTransform().SetLocalScale({0.5f, 2, 1});
  RectTransform& r = MakeElement(parent.Owner(), "Label", {0, 0}, {60, 30}, {1, 0});
  // The setter has to undo the parent's anchors and uneven scale. The label's anchor, the parent's
  // lower-right corner, lies at canvas units (470, 990) and the target at (246, 912). The
  // difference (-224, -78) divided by the scale (0.5, 2) gives an anchored position of (-448,
  // -39).
  r.SetScreenPosition({123, 456});
  EXPECT_NEAR(r.ScreenPosition().x, 123, 1e-3f);
  EXPECT_NEAR(r.ScreenPosition().y, 456, 1e-3f);
}

TEST_F(UiTest, SetSizeKeepsAnchorsAndGivesTheRequestedSize) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement(canvas.Owner(), "Bar", {0, 0}, {0, 0});
  r.SetAnchors({0.25f, 0}, {0.75f, 0.1f});
  // The anchors already span 540 x 192 units, so the size delta has to become (-240, -92). The
  // anchors must be set first, since moving them afterwards would change the size again.
  r.SetSize({300, 100});
  EXPECT_NEAR(r.Size().x, 300, 1e-3f);
  EXPECT_NEAR(r.Size().y, 100, 1e-3f);
  EXPECT_EQ(r.AnchorMin(), Vec2(0.25f, 0));
}

}  // namespace
}  // namespace Engine::Ui::Testing
