/*
 * Checks the widgets from the outside: images and text through the draw list a canvas produces,
 * layout groups through the rectangles of their children, and toggles and sliders through pointer
 * frames and their change notifications. Draw lists are built during a frame, so those tests run
 * one after an edit and before looking at the geometry. Geometry is judged by covered area and by
 * sample points rather than by exact vertices, which leaves the triangulation free to change.
 * Positions are worked out for a canvas scale of 0.5, with pixels for pointers and draw lists and
 * canvas units for layout.
 */
#include "tests/engine/ui/UiTestFixture.h"

#include <cmath>
#include <limits>

namespace Engine::Ui::Testing {
namespace {

// Area covered by the triangles of a draw list (pixels).
float CoveredArea(const DrawList& list) {
  float area = 0;
  // The bound i + 2 copes with an empty list and ignores an incomplete triangle at the end.
  for (std::size_t i = 0; i + 2 < list.Indices.size(); i += 3) {
    Vec2 a = list.Vertices[list.Indices[i]].Position;
    Vec2 b = list.Vertices[list.Indices[i + 1]].Position;
    Vec2 c = list.Vertices[list.Indices[i + 2]].Position;
    // Half the cross product of two edges; the absolute value makes winding irrelevant.
    // Overlapping triangles count twice, so an overlap shows up as too much area. For (220, 430),
    // (320, 430), (320, 530) it gives 100 * 100 / 2 = 5000.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST_F(UiTest, FillAmountIsClampedAndNaNRejected) {
  ExpectErrors();
  Canvas& canvas = MakeCanvas();
  auto& image = *MakeElement<Image>(canvas.Owner(), "Bar", {0, 0}, {200, 200}).GetComponent<Image>();
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-0.25f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(0.4f);
  image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  // The refused NaN leaves the last good value. The out-of-range values above were clamped
  // silently, which is why the log holds a single error.
  EXPECT_EQ(image.FillAmount(), 0.4f);
  EXPECT_EQ(log.CountErrors(), 1u);
}

// The fraction alone cannot tell a fill from the left from one from the right, so a row also names
// a pixel that lies on the proper side.
struct FillCase {
  const char* Name;
  FillMethod Method;
  // The meaning depends on the method: in the rows below 1 is the right for a horizontal fill but
  // the top for a vertical one, and a radial fill uses 0 for bottom, 2 for top and 3 for left.
  int Origin;
  bool Clockwise;
  float Amount;
  float ExpectedFraction;  // of the rectangle's area
  Vec2 Inside;             // a pixel that must be covered (rect is [220, 320) x [430, 530))
};

bool Covers(const DrawList& list, Vec2 p) {
  for (std::size_t i = 0; i + 2 < list.Indices.size(); i += 3) {
    Vec2 a = list.Vertices[list.Indices[i]].Position;
    Vec2 b = list.Vertices[list.Indices[i + 1]].Position;
    Vec2 c = list.Vertices[list.Indices[i + 2]].Position;
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // The point is outside when it lies left of one edge and right of another. A zero counts for
    // neither side, so points on an edge are covered, and both windings work.
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
  // For the eighth from the top, the clockwise sweep of 45 degrees ends at the corner (320, 530).
  // It leaves the triangle (270, 480), (270, 530), (320, 530) with area 1250, an eighth of 10000,
  // and (300, 525) lies within it.
  const FillCase cases[] = {
      {"horizontal from left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {225, 480}},
      {"horizontal from right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {315, 480}},
      {"vertical from top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {270, 520}},
      {"radial from bottom, clockwise, a quarter", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {230, 440}},
      {"radial from bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {310, 440}},
      {"radial from top, an eighth", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {300, 525}},
      {"radial from left, three quarters", FillMethod::Radial360, 3, true, 0.75f, 0.75f, {300, 500}},
      {"radial full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {221, 431}},
  };
  Canvas& canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RectTransform& r = MakeElement<Image>(canvas.Owner(), c.Name, {0, 0}, {200, 200});
    auto& image = *r.GetComponent<Image>();
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.Method);
    image.SetFillOrigin(c.Origin);
    image.SetFillClockwise(c.Clockwise);
    image.SetFillAmount(c.Amount);
    Frames(1);
    const DrawList& list = canvas.GetDrawList();
    EXPECT_NEAR(CoveredArea(list), 100 * 100 * c.ExpectedFraction, 1.0f);
    EXPECT_TRUE(Covers(list, c.Inside));
    // The elements stay on the canvas, so a finished one must be hidden or its triangles would add
    // to the area of the next case.
    r.Owner().SetActive(false);
  }
  // An empty fill draws nothing.
  RectTransform& r = MakeElement<Image>(canvas.Owner(), "Empty", {0, 0}, {200, 200});
  r.GetComponent<Image>()->SetType(ImageType::Filled);
  r.GetComponent<Image>()->SetFillAmount(0);
  Frames(1);
  EXPECT_TRUE(canvas.GetDrawList().Indices.empty());
}

TEST_F(UiTest, DrawListsFollowHierarchyOrderAndGroupAlphaAndReuseTheirBuffers) {
  Canvas& canvas = MakeCanvas(3);
  RectTransform& back = MakeElement<Image>(canvas.Owner(), "Back", {0, 0}, {400, 400});
  back.GetComponent<Image>()->SetColor(Color::Hex(0xFF0000));
  RectTransform& label = MakeElement<Text>(back.Owner(), "Label", {0, 0}, {400, 100});
  auto& text = *label.GetComponent<Text>();
  // At 31 characters the text is longer than common std::string implementations store inline, so
  // the data pointer compared below is that of a heap buffer.
  text.SetText("Level 12 of the campaign so far");
  text.SetFontSize(40);
  // The group sits on the image's own object and also covers the label beneath it, so both tints
  // come out at 0.5.
  back.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Frames(1);
  const DrawList& list = canvas.GetDrawList();
  EXPECT_EQ(list.SortOrder, 3);
  ASSERT_EQ(list.Commands.size(), 2u);
  // The parent's image comes before the child's text. An index of -1 marks a command without text;
  // otherwise it points into Texts.
  EXPECT_EQ(list.Commands[0].TextIndex, -1);
  EXPECT_EQ(list.Commands[1].TextIndex, 0);
  EXPECT_FLOAT_EQ(list.Vertices[0].Tint.A, 0.5f);
  ASSERT_EQ(list.Texts.size(), 1u);
  EXPECT_EQ(list.Texts[0].Text, "Level 12 of the campaign so far");
  EXPECT_FLOAT_EQ(list.Texts[0].FontSize, 20);  // 40 units at scale 0.5
  EXPECT_FLOAT_EQ(list.Texts[0].Tint.A, 0.5f);
  EXPECT_NEAR(list.Texts[0].Rect.W, 200, 1e-3f);

  // Unchanged addresses after three more frames show that the buffers were refilled in place
  // rather than reallocated.
  const void* vertexBuffer = list.Vertices.data();
  const char* textBuffer = list.Texts[0].Text.data();
  Frames(3);
  EXPECT_EQ(list.Vertices.data(), vertexBuffer);
  EXPECT_EQ(list.Texts[0].Text.data(), textBuffer);

  std::vector<const DrawList*> lists;
  runtime->Service<UiSystem>().DrawLists(lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], &list);

  back.Owner().GetComponent<CanvasGroup>()->SetAlpha(0);
  Frames(1);
  // At zero alpha the commands are left out altogether instead of being drawn fully transparent.
  // The reference taken earlier still sees this because the canvas keeps using the same list
  // object.
  EXPECT_TRUE(list.Commands.empty());
}

TEST_F(UiTest, LayoutGroupsPlaceChildrenAndFollowChanges) {
  Canvas& canvas = MakeCanvas();
  RectTransform& row = MakeElement<HorizontalLayoutGroup>(canvas.Owner(), "Row", {0, 0}, {1000, 200});
  auto& group = *row.GetComponent<HorizontalLayoutGroup>();
  group.Spacing = 20;
  group.Padding = {10, 10, 10, 10};
  group.ChildAlignment = TextAlign::MiddleCenter;
  RectTransform& a = MakeElement(row.Owner(), "A", {0, 0}, {100, 100});
  RectTransform& b = MakeElement(row.Owner(), "B", {0, 0}, {200, 50});
  // No frame has run yet, so the children have to be placed by an explicit call.
  LayoutGroup::ForceRebuild(row);
  // Row spans units 40..1040; content 50..1030; block 320 wide, centred: 380..700.
  EXPECT_NEAR(a.CanvasRect().Min.x, 380, 1e-3f);
  // The content is 870..1050 high with its middle at 960, so A starts at 960 - 50 and B, 50 high,
  // at 960 - 25. Horizontally B follows A at 380 + 100 + 20 = 500.
  EXPECT_NEAR(a.CanvasRect().Min.y, 910, 1e-3f);
  EXPECT_NEAR(b.CanvasRect().Min.x, 500, 1e-3f);
  EXPECT_NEAR(b.CanvasRect().Min.y, 935, 1e-3f);

  // A new child and a hidden one are picked up by the next frame without a call.
  RectTransform& c = MakeElement(row.Owner(), "C", {0, 0}, {100, 100});
  // A hidden child takes up neither width nor spacing. B and C then need 200 + 20 + 100 = 320
  // units, so the block starts at 380 again; with A still counted it would start at 320.
  a.Owner().SetActive(false);
  Frames(1);
  EXPECT_NEAR(b.CanvasRect().Min.x, 380, 1e-3f);
  EXPECT_NEAR(c.CanvasRect().Min.x, 600, 1e-3f);

  RectTransform& column = MakeElement<VerticalLayoutGroup>(canvas.Owner(), "Column", {0, 0}, {300, 600});
  column.GetComponent<VerticalLayoutGroup>()->Spacing = 10;
  RectTransform& top = MakeElement(column.Owner(), "Top", {0, 0}, {100, 100});
  RectTransform& next = MakeElement(column.Owner(), "Next", {0, 0}, {50, 40});
  LayoutGroup::ForceRebuild(column);
  // Column spans 390..690 x 660..1260; upper-left alignment stacks from the top.
  EXPECT_NEAR(top.CanvasRect().Min.x, 390, 1e-3f);
  EXPECT_NEAR(top.CanvasRect().Max().y, 1260, 1e-3f);
  // Top fills 1160..1260, and the spacing of 10 puts the upper edge of Next at 1150.
  EXPECT_NEAR(next.CanvasRect().Max().y, 1150, 1e-3f);
}

TEST_F(UiTest, TogglesFlipOnClickAndNotifyChanges) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeElement<Image, Toggle>(canvas.Owner(), "Switch", {0, 0}, {200, 200});
  RectTransform& mark = MakeElement<Image>(r.Owner(), "Check", {0, 0}, {50, 50});
  auto& toggle = *r.GetComponent<Toggle>();
  toggle.SetCheckmark(mark.GetComponent<Image>());
  std::vector<bool> seen;
  (void)toggle.OnValueChanged.Add([&](bool on) { seen.push_back(on); });
  // Attaching the mark already applies the toggle's initial off state, before any click.
  EXPECT_FALSE(mark.GetComponent<Image>()->Enabled());
  // Press and release arrive in the same frame and must still count as a click.
  PointerFrame({Down({270, 480}), Up({270, 480})});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(mark.GetComponent<Image>()->Enabled());
  toggle.SetIsOn(true);  // no change, no notification
  toggle.SetIsOnWithoutNotify(false);
  PointerFrame({Down({270, 480}), Up({270, 480})});
  // Two clicks, both turning the toggle on. A notification from SetIsOnWithoutNotify would have
  // put a false between them.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  toggle.SetInteractable(false);
  PointerFrame({Down({270, 480}), Up({270, 480})});
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiTest, SlidersFollowThePointerAndClampTheirValue) {
  ExpectErrors();
  Canvas& canvas = MakeCanvas();
  // 400 x 100 units = pixels [170, 370) horizontally.
  RectTransform& r = MakeElement<Image, Slider>(canvas.Owner(), "Volume", {0, 0}, {400, 100});
  RectTransform& fill = MakeElement(r.Owner(), "Fill", {0, 0}, {0, 0});
  auto& slider = *r.GetComponent<Slider>();
  slider.SetFillRect(&fill);
  slider.SetRange(0, 10);
  std::vector<float> seen;
  (void)slider.OnValueChanged.Add([&](float v) { seen.push_back(v); });
  PointerFrame({Down({220, 480})});
  // The press alone sets the value, before any drag: (220 - 170) / 200 = 0.25 of the range 0..10.
  EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
  PointerFrame({Held({500, 480}, {280, 0})});  // beyond the end: clamped
  EXPECT_FLOAT_EQ(slider.Value(), 10);
  PointerFrame({Up({500, 480})});
  // The release at the clamped end changes nothing, so it adds no third notification.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 10}));
  EXPECT_EQ(fill.AnchorMax(), Vec2(1, 1));

  slider.SetWholeNumbers(true);
  slider.SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  // The fill's right anchor is the value's share of the range, 3 / 10 after rounding 3.4 to a
  // whole number.
  EXPECT_NEAR(fill.AnchorMax().x, 0.3f, 1e-6f);
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  slider.SetRange(5, 1);
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  // One error for the NaN and one for the reversed range; the value survived both.
  EXPECT_EQ(log.CountErrors(), 2u);
}

}  // namespace
}  // namespace Engine::Ui::Testing
