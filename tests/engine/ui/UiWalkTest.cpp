// The UI's walk of a canvas keeps what it found between frames: what it draws and hits must
// follow every kind of edit of the canvas's tree all the same, in the frame of the edit.
#include "tests/engine/ui/UiTestFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Engine::Ui::Testing {
namespace {

struct Drawn {
  int Id;
  float Alpha;
  bool operator==(const Drawn&) const = default;
};

// The images of a draw list in draw order, each by the id kept in its red channel (flat images
// share commands, so they are told apart by their vertices' tints).
std::vector<Drawn> DrawnImages(const DrawList& list) {
  std::vector<Drawn> out;
  for (const DrawVertex& v : list.Vertices) {
    const Drawn drawn{static_cast<int>(std::lround(v.Tint.R * 255)), v.Tint.A};
    if (out.empty() || !(out.back() == drawn)) out.push_back(drawn);
  }
  return out;
}

class UiWalkTest : public UiTest {
 protected:
  UiWalkTest() : canvas(MakeCanvas()) {
    a = &Image(canvas.Owner(), "A", 1, {-300, 0}, {200, 200});
    b = &Image(canvas.Owner(), "B", 2, {0, 0}, {200, 200});
    c = &Image(canvas.Owner(), "C", 3, {300, 0}, {200, 200});
  }
  SceneObject& Image(SceneObject& parent, const std::string& name, int id, Vec2 at, Vec2 size) {
    RectTransform& rect = MakeElement<Ui::Image>(parent, name, at, size);
    rect.GetComponent<Ui::Image>()->SetColor(Color::Hex(static_cast<unsigned>(id) << 16));
    return rect.Owner();
  }

  Canvas& canvas;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* c = nullptr;
  SceneObject* d = nullptr;
};

TEST_F(UiWalkTest, DrawsWhatTheTreeHoldsAfterEveryKindOfEdit) {
  struct Step {
    const char* What;
    std::function<void()> Edit;
    std::vector<Drawn> Expected;
  };
  const std::vector<Step> steps = {
      {"as built", [] {}, {{1, 1}, {2, 1}, {3, 1}}},
      {"a child added",
       [this] {
         d = &Image(*b, "D", 4, {0, 0}, {100, 100});
       },
       {{1, 1}, {2, 1}, {4, 1}, {3, 1}}},
      {"a parent deactivated", [this] { b->SetActive(false); }, {{1, 1}, {3, 1}}},
      {"reactivated", [this] { b->SetActive(true); }, {{1, 1}, {2, 1}, {4, 1}, {3, 1}}},
      {"an image disabled", [this] { d->GetComponent<Ui::Image>()->SetEnabled(false); }, {{1, 1}, {2, 1}, {3, 1}}},
      {"enabled again", [this] { d->GetComponent<Ui::Image>()->SetEnabled(true); }, {{1, 1}, {2, 1}, {4, 1}, {3, 1}}},
      {"moved to the front", [this] { c->SetSiblingIndex(0); }, {{3, 1}, {1, 1}, {2, 1}, {4, 1}}},
      {"re-parented", [this] { a->SetParent(d); }, {{3, 1}, {2, 1}, {4, 1}, {1, 1}}},
      {"an image destroyed",
       [this] { SceneObject::DestroyComponent(d->GetComponent<Ui::Image>()); },
       {{3, 1}, {2, 1}, {1, 1}}},
      {"a group added",
       [this] {
         b->AddComponent<CanvasGroup>().SetAlpha(0.5f);
         d->AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
       },
       {{3, 1}, {2, 0.5f}, {1, 1}}},
      {"the group's alpha changed",
       [this] { b->GetComponent<CanvasGroup>()->SetAlpha(0.25f); },
       {{3, 1}, {2, 0.25f}, {1, 1}}},
  };
  for (const Step& step : steps) {
    step.Edit();
    Frames(1);
    EXPECT_EQ(DrawnImages(canvas.GetDrawList()), step.Expected) << step.What;
  }
}

TEST_F(UiWalkTest, HitTestsInTheFrameOfAnEditSeeIt) {
  const Vec2 centre(270, 480);  // B's centre
  Frames(1);
  ASSERT_EQ(events->RaycastTopmost(centre), b->GetComponent<Ui::Image>());

  // Within one frame, between hit tests: a new element on top, then its destruction.
  d = &Image(*b, "D", 4, {0, 0}, {100, 100});
  EXPECT_EQ(events->RaycastTopmost(centre), d->GetComponent<Ui::Image>());
  SceneObject::Destroy(d);
  EXPECT_EQ(events->RaycastTopmost(centre), b->GetComponent<Ui::Image>());
  SceneObject::Destroy(b);
  EXPECT_EQ(events->RaycastTopmost(centre), nullptr);
  Frames(1);  // the memory goes; the walk must not touch it
  EXPECT_EQ(events->RaycastTopmost(centre), nullptr);
  EXPECT_EQ(DrawnImages(canvas.GetDrawList()), (std::vector<Drawn>{{1, 1}, {3, 1}}));
}

TEST_F(UiWalkTest, ANewCanvasAfterOneIsDestroyedIsWalkedAfresh) {
  Frames(1);
  SceneObject::Destroy(&canvas.Owner());
  Frames(1);
  Canvas& other = MakeCanvas(0, "Other");
  Image(other.Owner(), "E", 5, {0, 0}, {200, 200});
  Frames(1);
  EXPECT_EQ(DrawnImages(other.GetDrawList()), (std::vector<Drawn>{{5, 1}}));
}

}  // namespace
}  // namespace Engine::Ui::Testing
