/*
 * Checks how a screen's width and height pick one of several environment variants. The
 * ScreenSizeTest cases need no scene: they call the ratio table and the choice of entry directly.
 * The fixture tests load an environment with three child objects, run a frame and read which
 * children are active. The screen size has to be set before that frame, because the choice is made
 * then and not on loading.
 */
#include "game/ui/EnvironmentResizer.h"
#include "tests/game/ui/ScreenFixture.h"

#include <string>
#include <vector>

using ScreenTesting::ScreenTest;

namespace {

// Entries without objects are enough, as the choice looks at the types' ratios alone. The order is
// kept, since it decides between equally near entries.
std::vector<ScreenSize> Entries(std::initializer_list<ScreenType> types) {
  std::vector<ScreenSize> list;
  for (ScreenType t : types) list.push_back({t, {}});
  return list;
}

}  // namespace

// Compared exactly, not within a tolerance: 0.695 and 0.45 have no exact binary form, so a value
// held in double precision would differ from these floats.
TEST(ScreenSizeTest, ReferenceRatiosAreTheThirtyTwoBitValuesOfEachType) {
  EXPECT_EQ(ScreenSize::GetRatioByType(ScreenType::iPhone), 0.5625f);
  EXPECT_EQ(ScreenSize::GetRatioByType(ScreenType::iPad), 0.695f);
  EXPECT_EQ(ScreenSize::GetRatioByType(ScreenType::iPhoneX), 0.45f);
  EXPECT_EQ(ScreenSize::GetRatioByType(ScreenType::None), 0.45f);
  EXPECT_EQ((ScreenSize{ScreenType::iPad, {}}).Size(), 0.695f);
}

// Width over height is compared with each entry's ratio. 1125 / 2436 is about 0.462, which is
// 0.012 from iPhoneX and 0.1 from iPhone, so index 1 wins; 1536 / 2048 = 0.75 is nearest to the
// 0.695 of iPad. If nothing comes near enough, index 0 is the answer, and -1 is kept for an empty
// list.
TEST(ScreenSizeTest, TheNearestEntryWinsAndTheFirstOfEquallyNearOnes) {
  const auto standard = Entries({ScreenType::iPhone, ScreenType::iPhoneX, ScreenType::iPad});
  struct Case {
    const char* Name;
    std::vector<ScreenSize> List;
    int Width, Height;
    int Expected;
  };
  const Case cases[] = {
      {"16:9 phone", standard, 1080, 1920, 0},
      {"tall notched phone", standard, 1125, 2436, 1},
      {"tablet", standard, 1536, 2048, 2},
      {"landscape window: the widest ratio is nearest", standard, 1920, 1080, 2},
      {"two entries of one type: the first", Entries({ScreenType::iPhoneX, ScreenType::iPhone, ScreenType::iPhone}),
       1080, 1920, 1},
      {"None and iPhoneX share a ratio: the first", Entries({ScreenType::None, ScreenType::iPhoneX}), 1125, 2436, 0},
      {"no entry within 100: the first", Entries({ScreenType::iPad, ScreenType::iPhone}), 100000, 1, 0},
      {"a screen without height: the first", standard, 1080, 0, 0},
      {"an empty list: none", {}, 1080, 1920, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(EnvironmentResizer::ChooseEntry(c.List, c.Width, c.Height), c.Expected);
  }
}

class EnvironmentResizerTest : public ScreenTest {
 protected:
  // Three variants and a resizer listing them (phone, notched phone, tablet).
  EnvironmentResizer& AddResizer(const char* sizesJson) {
    // The sizes are pasted in as a JSON array and may point to the children by id, as "#phone",
    // "#notched" and "#tablet".
    Add(std::string(R"({"objects": [
      {"id": "env", "name": "Environment", "components": [{"type": "EnvironmentResizer", "screenSizes": )") +
        sizesJson + R"(}]},
      {"id": "phone", "name": "Phone", "parent": "env"},
      {"id": "notched", "name": "Notched", "parent": "env"},
      {"id": "tablet", "name": "Tablet", "parent": "env"}]})");
    return *ActiveScene().Find("Environment")->GetComponent<EnvironmentResizer>();
  }
  // Reads the child's own active flag, which is the one the resizer sets.
  bool Shown(const char* name) { return ActiveScene().Find(std::string("Environment/") + name)->ActiveSelf(); }
};

TEST_F(EnvironmentResizerTest, ShowsTheVariantOfTheScreenOnTheFirstFrameAndHidesTheOthers) {
  const char* sizes = R"([{"ScreenType": "iPhone", "Object": "#phone"}, {"ScreenType": "iPhoneX", "Object": "#notched"},
                          {"ScreenType": "iPad", "Object": "#tablet"}])";
  struct Case {
    int Width, Height;
    bool Phone, Notched, Tablet;
  };
  for (const Case c : {Case{1080, 1920, true, false, false}, Case{1125, 2436, false, true, false},
                       Case{1536, 2048, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    runtime->Screen.Width = c.Width;
    runtime->Screen.Height = c.Height;
    AddResizer(sizes);
    EXPECT_TRUE(Shown("Phone") && Shown("Notched") && Shown("Tablet")) << "nothing changes before the first frame";
    Frames(1);
    EXPECT_EQ(Shown("Phone"), c.Phone);
    EXPECT_EQ(Shown("Notched"), c.Notched);
    EXPECT_EQ(Shown("Tablet"), c.Tablet);
    // Each round adds a new object of the same name and path, so the old one has to be gone, a
    // frame later, before the next round looks it up.
    Engine::SceneObject::Destroy(ActiveScene().Find("Environment"));
    Frames(1);
  }
}

TEST_F(EnvironmentResizerTest, AnEmptyListChangesNothing) {
  AddResizer("[]");
  Frames(2);
  EXPECT_TRUE(Shown("Phone") && Shown("Notched") && Shown("Tablet"));
}

TEST_F(EnvironmentResizerTest, ANewComponentListsThePhoneNotchedAndTabletTypesWithoutObjects) {
  // Built directly, not loaded, so the list is the one a component starts with before any scene
  // data reaches it.
  EnvironmentResizer resizer;
  ASSERT_EQ(resizer.ScreenSizes().size(), 3u);
  EXPECT_EQ(resizer.ScreenSizes()[0].ScreenType, ScreenType::iPhone);
  EXPECT_EQ(resizer.ScreenSizes()[1].ScreenType, ScreenType::iPhoneX);
  EXPECT_EQ(resizer.ScreenSizes()[2].ScreenType, ScreenType::iPad);
  for (const auto& entry : resizer.ScreenSizes()) EXPECT_TRUE(entry.Object.IsEmpty());
}

TEST_F(EnvironmentResizerTest, AnEntryWithoutAnObjectIsReportedAndTheOthersAreStillSet) {
  ExpectErrors();
  runtime->Screen.Width = 1536;
  runtime->Screen.Height = 2048;
  AddResizer(R"([{"ScreenType": "iPhone", "Object": "#phone"}, {"ScreenType": "iPhoneX", "Object": null},
                 {"ScreenType": "iPad", "Object": "#tablet"}])");
  // At 0.75 the iPad entry is chosen, and it stands after the one without an object. A hidden
  // phone and a shown tablet therefore prove that the pass goes on beyond the gap, which logs
  // exactly one error.
  Frames(1);
  EXPECT_EQ(log.CountErrors(), 1u);
  EXPECT_FALSE(Shown("Phone"));
  EXPECT_TRUE(Shown("Tablet"));
}
