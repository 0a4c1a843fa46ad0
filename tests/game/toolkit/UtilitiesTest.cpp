/*
 * Pins down the exact results of the shared helpers for ground-plane geometry, grid layout, random
 * picks and nearest-object searches, with most of the weight on boundaries: which end of a range
 * counts, who wins a tie, and what empty or dead input gives. Pure geometry and searches over
 * plain pointers run as bare tests, while whatever needs a scene, the error log or the runtime's
 * generator goes through the fixture. Random tests seed the generator first, so their statistical
 * bounds give the same verdict on each run. Tests that provoke errors call ExpectErrors before the
 * call that logs, then count the messages, which fixes how often a helper may report.
 */
#include "game/toolkit/Utilities.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/operations/Utils.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using DarirUreDuvideder::SearchSystem::IFindable;
using DarirUreDuvideder::Utilities::Utilities;
using Engine::Vec2;
using Engine::Vec3;

// Adds nothing to the runtime fixture; it gives these tests the active scene, the error log and
// the game's random generator.
class UtilitiesTest : public Engine::Testing::RuntimeTest {};

// --- Distances and shapes ------------------------------------------------------------------------

TEST(UtilitiesGeometry, DistanceTestsCompareSquaresAndCountEqualityOnlyWhenAsked) {
  // One pair of points with the expected answer of the 3D test and of the ground-plane test, which
  // differ when the heights do.
  struct Case {
    Vec3 A, B;
    float Distance;
    bool IncludeEquals;
    bool Less3D, Less2D;
  };
  // The squared limits are 5.01² = 25.1 and 4.99² = 24.9, one on each side of 25. In the row with
  // height 100 the 3D square is 9 + 10000 + 16 = 10025, while the 2D square stays 25. In the last
  // two rows 0 < 0 is false, so a distance of 0 matches only with equality included.
  const Case cases[] = {
      // 3-4-5: the squared distance is exactly 25 in floats.
      {{0, 0, 0}, {3, 0, 4}, 5, false, false, false},
      {{0, 0, 0}, {3, 0, 4}, 5, true, true, true},
      {{0, 0, 0}, {3, 0, 4}, 5.01f, false, true, true},
      {{0, 0, 0}, {3, 0, 4}, 4.99f, true, false, false},
      // Height counts in 3D only.
      {{0, 0, 0}, {3, 100, 4}, 5, true, false, true},
      {{1, 1, 1}, {1, 1, 1}, 0, false, false, false},
      {{1, 1, 1}, {1, 1, 1}, 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.Distance << " includeEquals " << c.IncludeEquals);
    EXPECT_EQ(Utilities::IsDistanceLess(c.A, c.B, c.Distance, c.IncludeEquals), c.Less3D);
    EXPECT_EQ(Utilities::IsDistanceLess2D(c.A, c.B, c.Distance, c.IncludeEquals), c.Less2D);
  }
  // The height of 100 is dropped before the root is taken: √(9 + 16) = 5.
  EXPECT_FLOAT_EQ(Utilities::GetDistance2D(Vec3(0, 0, 0), Vec3(3, 100, 4)), 5.0f);
  // XZ flattens a point onto the ground plane by zeroing y; it does not pack x and z into a
  // shorter vector.
  EXPECT_EQ(Utilities::XZ({1, 2, 3}), Vec3(1, 0, 3));
}

TEST(UtilitiesGeometry, PointInQuadTestsEachCornerStrictlyAndIgnoresHeight) {
  // A skewed quad: the top edge runs from x 0 to 4, the bottom edge from x 1 to 5.
  const Vec3 tl{0, 0, 2}, tr{4, 0, 2}, bl{1, 0, 0}, br{5, 0, 0};
  struct Case {
    Vec3 Pos;
    bool Inside;
  };
  // The expected results fit the box 1 < x < 4, 0 < z < 2: the larger of the two left x values,
  // the smaller of the two right ones, and the z of the bottom and top edges. A skewed quad
  // therefore loses its slanted ends.
  const Case cases[] = {
      {{2, 0, 1}, true},     {{2, 50, 1}, true},  // y plays no part
      {{0.5f, 0, 1}, false},                      // inside the quad's edges, but left of the bottom-left corner
      {{4.5f, 0, 1}, false},                      // inside the edges, but right of the top-right corner
      {{1, 0, 1}, false},                         // on x of the bottom-left corner: strict
      {{2, 0, 2}, false},                         // on the top edge: strict
      {{2, 0, 0}, false},                         // on the bottom edge
      {{2, 0, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.Pos.x << "," << c.Pos.y << "," << c.Pos.z);
    // The corners go in as top left, top right, bottom left, bottom right, which is not the order
    // of a walk around the outline.
    EXPECT_EQ(Utilities::IsPointInQuad(tl, tr, bl, br, c.Pos), c.Inside);
  }
}

TEST(UtilitiesGeometry, PointInCircleIsAClosedRingOnTheGroundPlane) {
  const Vec3 center{1, 0, 1};
  struct Case {
    Vec3 Pos;
    bool Inside;
  };
  // Distances are taken from (1, 1) on the ground: (4, 0, 1) lies 3 away, and z 5.01 lies 4.01
  // away, just past the outer radius of 4.
  const Case cases[] = {
      {{1, 0, 1}, false},  // the centre is inside the inner radius
      {{1, 0, 2}, false},  // 1 from the centre, inner radius 2
      {{1, 0, 3}, true},   // exactly on the inner radius
      {{1, 9, 3}, true},   // height ignored
      {{4, 0, 1}, true},   // between the radii
      {{1, 0, 5}, true},   // exactly on the outer radius
      {{1, 0, 5.01f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.Pos.x << "," << c.Pos.y << "," << c.Pos.z);
    // The inner radius comes before the outer one. Both ends of the band belong to the ring.
    EXPECT_EQ(Utilities::IsPointInCircle(center, 2, 4, c.Pos), c.Inside);
  }
}

TEST(UtilitiesGeometry, PointInTriangleIsOpenOnTheEdgeOppositeTheFirstCorner) {
  const Vec3 a{0, 0, 0}, b{2, 0, 0}, c{0, 0, 2};
  struct Case {
    const char* Name;
    Vec3 Pos;
    bool Inside;
  };
  // With u and v as the shares of the sides from a to b and from a to c, a point is in when u ≥ 0,
  // v ≥ 0 and u + v < 1. The centroid has u = v = 1/3; (1.5, 0, 1.5) has 0.75 + 0.75 = 1.5; the
  // point behind a has u = -0.05. Triangles that share the edge bc therefore both leave it out if
  // each names it as the far edge.
  const Case cases[] = {
      {"corner a", a, true},
      {"centroid", {2.0f / 3, 0, 2.0f / 3}, true},
      {"on edge ab", {1, 0, 0}, true},
      {"on edge ac", {0, 0, 1}, true},
      {"on edge bc (u + v = 1)", {1, 0, 1}, false},
      {"corner b", b, false},
      {"beyond bc", {1.5f, 0, 1.5f}, false},
      {"behind a", {-0.1f, 0, 0.5f}, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.Name);
    // The tested point comes first here, whereas the quad and circle tests take it last.
    EXPECT_EQ(Utilities::IsPointInTriangle(t.Pos, a, b, c), t.Inside);
  }
  // Collinear and coincident corners enclose nothing, not even their own corner.
  EXPECT_FALSE(Utilities::IsPointInTriangle(a, a, b, Vec3(4, 0, 0)));
  // With no area there are no shares u and v to compute, so the answer has to be false even though
  // corner a of a proper triangle counts as inside.
  EXPECT_FALSE(Utilities::IsPointInTriangle(a, a, a, a));
}

TEST(UtilitiesGeometry, ProjectionRunsAlongTheWholeLineAndClampTakesBoundsInEitherOrder) {
  const Vec3 p0{1, 0, 1}, p1{3, 0, 1};
  // The offset from p0 is (1, 5, 6) and the line's direction is (2, 0, 0), so the share along the
  // line is 2 / 4 = 0.5 and the result is 1 + 0.5 · 2 = 2 on x. The point's own y and z have no
  // influence.
  EXPECT_EQ(Utilities::GetPositionBetweenTwoPoints(p0, p1, {2, 5, 7}), Vec3(2, 0, 1));
  // The share is 18 / 4 = 4.5 here and is not cut to 1. Callers that need a point on the segment
  // have to clamp the result themselves.
  EXPECT_EQ(Utilities::GetPositionBetweenTwoPoints(p0, p1, {10, 1, 1}), Vec3(10, 0, 1));  // past pos1
  EXPECT_EQ(Utilities::GetPositionBetweenTwoPoints(p0, p1, {-4, 1, 1}), Vec3(-4, 0, 1));  // before pos0
  EXPECT_EQ(Utilities::GetPositionBetweenTwoPoints(p0, p0, {5, 5, 5}), p0);               // no direction

  EXPECT_EQ(Utilities::Clamp({5, -5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Vec3(1, 0, 0.5f));
  EXPECT_EQ(Utilities::Clamp({5, -5, 0.5f}, {1, 1, 1}, {0, 0, 0}), Vec3(1, 0, 0.5f));
  // Each axis orders its own pair of bounds: x lies in 0..2, y in -3..-1 and z in 0..1, so no
  // single argument has to be the lower corner.
  EXPECT_EQ(Utilities::Clamp({5, -5, 3}, {2, -1, 0}, {0, -3, 1}), Vec3(2, -3, 1));
}

// --- Scene objects and layout --------------------------------------------------------------------

TEST_F(UtilitiesTest, SetActiveSwitchesEveryLiveObjectAndReportsDeadOnes) {
  auto& a = ActiveScene().CreateObject("A");
  auto& b = ActiveScene().CreateObject("B");
  auto& c = ActiveScene().CreateObject("C");
  // The list will hold two dead entries: b, destroyed after its Ref was taken, and the Ref that
  // was empty from the start.
  std::vector<Engine::Ref<Engine::SceneObject>> list{a.AsRef(), b.AsRef(), c.AsRef(), {}};
  Engine::SceneObject::Destroy(&b);
  ExpectErrors();
  Utilities::SetActive(list, false);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(c.ActiveSelf());
  // One call logs one summary with the number of skipped entries, not one error for each of them.
  EXPECT_EQ(log.CountErrors(), 1u);
  EXPECT_TRUE(log.ContainsError("skipped 2"));
  // Switching back on shows that the live entries on both sides of the dead one are reached again.
  Utilities::SetActive(list, true);
  EXPECT_TRUE(a.ActiveInHierarchy());
  EXPECT_TRUE(c.ActiveInHierarchy());
}

TEST_F(UtilitiesTest, SortPositionsLaysARowMajorGridFromTheFirstCellKeepingHeights) {
  std::vector<Engine::Ref<Engine::Transform>> list;
  // The first position is the origin of the grid. The others are scattered on x and z so that a
  // cell left unmoved shows up, and the heights differ so that a swapped one does too.
  const Vec3 starts[] = {{1, 0.5f, 2}, {9, 1, 9}, {-3, 2, 4}, {7, 3, -7}, {100, 4, 100}};
  for (const Vec3& start : starts) {
    auto& o = ActiveScene().CreateObject("Cell");
    o.GetTransform().SetPosition(start);
    list.emplace_back(o.GetTransform());
  }
  // Entry i goes to row i / 2 and column i % 2, at x = 1 + column · 1.5 and z = 2 + row · 1.5.
  // Entry 3 thus lands on (2.5, 3.5) and keeps its height of 3.
  Utilities::SetSortPositions(list, 2, 1.5f);
  EXPECT_EQ(list[0]->Position(), Vec3(1, 0.5f, 2));  // row 0, column 0
  EXPECT_EQ(list[1]->Position(), Vec3(2.5f, 1, 2));  // row 0, column 1: along x
  EXPECT_EQ(list[2]->Position(), Vec3(1, 2, 3.5f));  // row 1, column 0: along z
  EXPECT_EQ(list[3]->Position(), Vec3(2.5f, 3, 3.5f));
  EXPECT_EQ(list[4]->Position(), Vec3(100, 4, 100));  // past n²: untouched

  // The grid overload lays out the same way.
  std::vector<std::vector<Engine::Ref<Engine::Transform>>> grid{{list[4], list[3]}, {list[2], list[1]}};
  // The origin is now list[4] at (100, 4, 100), with a spacing of 1. The inner vectors are the
  // rows, and the heights are still those from the start.
  Utilities::SetSortPositions(grid, 2, 1);
  EXPECT_EQ(list[3]->Position(), Vec3(101, 3, 100));
  EXPECT_EQ(list[2]->Position(), Vec3(100, 2, 101));
  EXPECT_EQ(list[1]->Position(), Vec3(101, 1, 101));
}

TEST_F(UtilitiesTest, SortPositionsWithTooFewTransformsMovesNothing) {
  auto& o = ActiveScene().CreateObject("Cell");
  o.GetTransform().SetPosition({5, 5, 5});
  // All three entries point to the same transform, so a partial layout would show: the second
  // entry alone would move it to x 6.
  std::vector<Engine::Ref<Engine::Transform>> list(3, Engine::Ref<Engine::Transform>(o.GetTransform()));
  ExpectErrors();
  Utilities::SetSortPositions(list, 2, 1);
  // Three cells again, this time because the second row is one short of the 2 × 2 that is asked
  // for.
  std::vector<std::vector<Engine::Ref<Engine::Transform>>> grid{{list[0], list[1]}, {list[2]}};
  Utilities::SetSortPositions(grid, 2, 1);
  // One error from each overload.
  EXPECT_EQ(log.CountErrors(), 2u);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(5, 5, 5));
}

// --- Random --------------------------------------------------------------------------------------

TEST_F(UtilitiesTest, GetRandomDrawsFromTheSeededRuntimeGenerator) {
  const std::vector<std::string> list{"a", "b", "c", "d", "e"};
  Engine::Random::InitState(42);
  std::vector<std::string> picks;
  picks.reserve(50);
  // The picks are collected before the second generator replays them, and each pick must use up
  // exactly one draw. An extra draw inside GetRandom would shift the rest of the sequence.
  for (int i = 0; i < 50; ++i) picks.push_back(Utils::GetRandom(list));
  // The same seed gives the same picks: the game's one generator, not a fresh time-seeded one.
  Engine::RandomGenerator generator(42);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(picks[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(generator.Range(0, 5))]);
  // Every entry comes up, the last one included (the bound is exclusive, not short by one).
  for (const std::string& entry : list) EXPECT_NE(std::find(picks.begin(), picks.end(), entry), picks.end()) << entry;
}

// An empty list yields the empty value of the element type, an empty Ref or a null pointer, so
// callers must test the result before using it. Each call logs one error.
TEST_F(UtilitiesTest, GetRandomOfAnEmptyListLogsAndGivesNothing) {
  ExpectErrors();
  const std::vector<Engine::Ref<Engine::SceneObject>> empty;
  EXPECT_TRUE(Utils::GetRandom(empty).IsEmpty());
  const std::vector<int*> none;
  EXPECT_EQ(Utils::GetRandom(none), nullptr);
  EXPECT_EQ(log.CountErrors(), 2u);
}

TEST_F(UtilitiesTest, ShuffleIsAnUnbiasedPermutation) {
  Engine::Random::InitState(7);
  // Counts how often each resulting order turns up, keyed by the whole shuffled list.
  std::map<std::vector<int>, int> seen;
  constexpr int ROUNDS = 6000;
  for (int i = 0; i < ROUNDS; ++i) {
    std::vector<int> list{1, 2, 3};
    Utilities::Shuffle(list);
    ++seen[list];
  }
  // All six orders, each about a sixth of the time (a biased swap skews this far beyond 20%).
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    // 6000 / 6 = 1000 is the expected count, so the bounds are 800 and 1200. The standard
    // deviation of one count is about 29, which leaves a fair shuffle far inside them.
    EXPECT_GT(count, ROUNDS / 6 * 8 / 10);
    EXPECT_LT(count, ROUNDS / 6 * 12 / 10);
  }
}

// The empty list matters because size() - 1 is unsigned and would wrap to a huge index in a loop
// that counts down from the last entry.
TEST_F(UtilitiesTest, ShuffleOfNoneOrOneEntryChangesNothing) {
  std::vector<int> none;
  Utilities::Shuffle(none);
  EXPECT_TRUE(none.empty());
  std::vector<int> one{9};
  Utilities::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
}

TEST_F(UtilitiesTest, RandomListIsAShuffledCopyCutToCount) {
  Engine::Random::InitState(3);
  const std::vector<int> list{1, 2, 3};
  // Asking for 10 out of 3 gives all 3, without padding or repeats.
  std::vector<int> all = Utilities::GetRandomList(list, 10);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  // The order is random, so the copy is sorted before it is compared. The check before it shows
  // that the source list itself was not shuffled.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, list);

  const std::vector<int> two = Utilities::GetRandomList(list, 2);
  ASSERT_EQ(two.size(), 2u);
  // Entries are cut from a permutation, not drawn one by one, so two results can be equal only if
  // the source holds duplicates.
  EXPECT_NE(two[0], two[1]);
  EXPECT_TRUE(Utilities::GetRandomList(list, 0).empty());
  // A negative count acts like 0. Turned into an unsigned size, -1 would become a huge number
  // instead.
  EXPECT_TRUE(Utilities::GetRandomList(list, -1).empty());
}

TEST_F(UtilitiesTest, RandomPositionAtQuadCoversTheWholeRectangle) {
  Engine::Random::InitState(11);
  // The bounds start inside out, so the first sample replaces both of them.
  Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (int i = 0; i < 5000; ++i) {
    // The size is the full width and height around the origin: {4, 2} gives x in -2..2 and y in
    // -1..1.
    const Vec2 p = Utilities::GetRandomPositionAtQuad({4, 2});
    ASSERT_GE(p.x, -2.0f);
    ASSERT_LE(p.x, 2.0f);
    ASSERT_GE(p.y, -1.0f);
    ASSERT_LE(p.y, 1.0f);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The outermost 0.01 of the width holds 1 in 400 uniform samples, so 5000 samples are expected
  // to hit it about 12 times.
  EXPECT_LT(low.x, -1.99f);
  EXPECT_GT(high.x, 1.99f);
  EXPECT_LT(low.y, -0.99f);
  EXPECT_GT(high.y, 0.99f);
}

TEST_F(UtilitiesTest, RandomPositionAtCircleUsesTheFlatPartOfAUniformSphereDirection) {
  Engine::Random::InitState(5);
  const Vec3 center{10, 3, -10};
  constexpr int SAMPLES = 20000;
  double sumOfSquares = 0;
  bool landedInside = false;
  for (int i = 0; i < SAMPLES; ++i) {
    // With both radii at 2, the distance on the ground is 2 times the length of the direction's x
    // and z part, so any shorter distance comes from the direction alone.
    const Vec3 p = Utilities::GetRandomPositionAtCircle(center, 2, 2);
    ASSERT_EQ(p.y, center.y);
    const float d = Utilities::GetDistance2D(center, p);
    // The small margin takes up rounding when the direction is nearly flat.
    ASSERT_LE(d, 2.0f + 1e-4f);
    // A distance below 1 needs a flat part shorter than 0.5, which about 13 in 100 directions
    // have. The first radius is therefore no lower bound for the result.
    landedInside = landedInside || d < 1.0f;
    // Dividing by the squared radius 4 leaves x² + z² of the direction. The three squares add up
    // to 1 and average 1/3 each, hence 2/3.
    sumOfSquares += static_cast<double>(d) * d / 4.0;
  }
  // x² + z² of a uniform unit-sphere direction averages 2/3; the radius is not restored.
  EXPECT_NEAR(sumOfSquares / SAMPLES, 2.0 / 3.0, 0.02);
  EXPECT_TRUE(landedInside);
}

// --- Searches ------------------------------------------------------------------------------------

struct Spot final : IFindable {
  // The priority defaults to 0, so tests that don't look at priority give a position only.
  Spot(Vec3 position, int priority = 0) : Where(position), Rank(priority) {}
  [[nodiscard]] Vec3 Position() const override { return Where; }
  void SetPosition(const Vec3& position) override { Where = position; }
  [[nodiscard]] int Priority() const override { return Rank; }
  Vec3 Where;
  int Rank;
};

TEST(UtilitiesSearch, ObjectsAtRangeKeepMinExclusiveAndMaxInclusive) {
  // The distances from the origin are 0, 2, 3, 5 and 5.1; atMax gets its 5 from height alone.
  Spot self{{0, 0, 0}}, atMin{{2, 0, 0}}, inside{{0, 0, 3}}, atMax{{0, 5, 0}}, beyond{{5.1f, 0, 0}};
  const std::vector<Spot*> list{&self, &atMin, &inside, &atMax, &beyond};
  // Results keep the order of the list and are not sorted by distance.
  EXPECT_EQ(Utilities::GetObjectsAtRange(Vec3(0, 0, 0), list, 2, 5, false), (std::vector<Spot*>{&inside, &atMax}));
  // On the ground plane atMax sits at the origin.
  EXPECT_EQ(Utilities::GetObjectsAtRange(Vec3(0, 0, 0), list, 2, 5, true), (std::vector<Spot*>{&inside}));
  // With min 0 the searching object (distance 0) is never in, includeSelf or not.
  EXPECT_EQ(Utilities::GetObjectsAtRange(&self, list, true, 0, 3, false), (std::vector<Spot*>{&atMin, &inside}));
  EXPECT_EQ(Utilities::GetObjectsAtRange(&self, list, false, 0, 3, false), (std::vector<Spot*>{&atMin, &inside}));
  // Measured from atMin, self lies at exactly 2 and is taken by the inclusive maximum, while atMin
  // is 0 from itself and fails the exclusive minimum.
  EXPECT_EQ(Utilities::GetObjectsAtRange(&atMin, list, false, 0, 2, false), (std::vector<Spot*>{&self}));
}

TEST(UtilitiesSearch, NearestObjectStaysInsideTheBandAndTheLastTieWins) {
  Spot tooNear{{1, 0, 0}}, far{{0, 0, 4}}, near{{3, 0, 0}}, tie{{0, 0, -3}}, beyond{{6, 0, 0}};
  EXPECT_EQ(
      Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&tooNear, &far, &near, &beyond}, 2, 5, false, false),
      &near);
  // Both items are 3 away. An equal distance replaces the current best, so swapping the list swaps
  // the winner.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&near, &tie}, 2, 5, false, false), &tie);
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&tie, &near}, 2, 5, false, false), &near);
  // Nothing in [2, 5]: none, even though an item lies nearer.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&tooNear, &beyond}, 2, 5, false, false), nullptr);
  // Both ends of the band count.
  Spot atMin{{2, 0, 0}}, atMax{{0, 0, 5}};
  // The minimum is inclusive here, unlike in GetObjectsAtRange, so an item exactly at the minimum
  // is found by one search and missed by the other.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&atMin}, 2, 5, false, false), &atMin);
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&atMax}, 2, 5, false, false), &atMax);
  // Height counts unless ignored.
  Spot high{{0, 10, 3}};
  // In 3D the item is √(100 + 9) ≈ 10.4 away and outside the band; on the ground it is 3 away.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&high}, 2, 5, false, false), nullptr);
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&high}, 2, 5, false, true), &high);
}

TEST(UtilitiesSearch, NearestObjectWithPriorityTakesOnlyItemsBothNearerAndNotLower) {
  Spot farHigh{{0, 0, 4}, 5}, nearLow{{0, 0, 2}, 1}, nearHigh{{0, 0, 3}, 5}, farHigher{{0, 0, 4.5f}, 9};
  // A nearer item of lower priority is passed over...
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&farHigh, &nearLow}, 0, 10, true, false), &farHigh);
  // ...and so is a farther one of higher priority, so list order decides.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&nearHigh, &farHigher}, 0, 10, true, false),
            &nearHigh);
  // farHigher comes first at 4.5 with priority 9. nearHigh is nearer but has the lower priority 5,
  // so it cannot replace it. The search is a single pass against the current best, not a sort by
  // priority and distance.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&farHigher, &nearHigh}, 0, 10, true, false),
            &farHigher);
  // Without priority checking the nearest wins.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&farHigh, &nearLow}, 0, 10, false, false),
            &nearLow);
  // Any priority beats the starting one, the smallest int included.
  Spot lowest{{0, 0, 1}, INT_MIN};
  // The first candidate has to pass with an equal priority too: a strict "greater than INT_MIN"
  // would turn this item away.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), std::vector<Spot*>{&lowest}, 0, 10, true, false), &lowest);
}

TEST(UtilitiesSearch, NearestObjectFromAnItemLeavesOutItsFirstOccurrenceUnlessIncluded) {
  Spot self{{0, 0, 0}}, other{{0, 0, 3}};
  const std::vector<Spot*> list{&self, &other};
  EXPECT_EQ(Utilities::GetNearestObject(&self, list, false, 0, 10, false, false), &other);
  // With a minimum of 0 the item finds itself at distance 0, because this search includes its
  // lower bound.
  EXPECT_EQ(Utilities::GetNearestObject(&self, list, true, 0, 10, false, false), &self);
  // Only the first occurrence is left out.
  EXPECT_EQ(Utilities::GetNearestObject(&self, std::vector<Spot*>{&self, &other, &self}, false, 0, 10, false, false),
            &self);
}

// Findable components searched through Refs: destroyed ones are passed over with an error.
class Beacon : public Engine::Component, public IFindable {
 public:
  // Position is the transform's world position, so a test places a Beacon by moving its object.
  [[nodiscard]] Vec3 Position() const override { return GetTransform().Position(); }
  void SetPosition(const Vec3& position) override { GetTransform().SetPosition(position); }
  [[nodiscard]] int Priority() const override { return 0; }
};

TEST_F(UtilitiesTest, SearchesOverRefsPassOverDestroyedItems) {
  auto& nearObject = ActiveScene().CreateObject("Near");
  nearObject.GetTransform().SetPosition({1, 0, 0});
  auto& farObject = ActiveScene().CreateObject("Far");
  farObject.GetTransform().SetPosition({3, 0, 0});
  const std::vector<Engine::Ref<Beacon>> list{nearObject.AddComponent<Beacon>(), farObject.AddComponent<Beacon>()};
  // Runs while both items are alive and before ExpectErrors, so it also shows the normal case
  // without any report.
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), list, 0, 10, false, false).Get(), list[0].Get());
  ExpectErrors();
  Engine::SceneObject::Destroy(&nearObject);
  EXPECT_EQ(Utilities::GetNearestObject(Vec3(0), list, 0, 10, false, false).Get(), list[1].Get());
  EXPECT_EQ(Utilities::GetObjectsAtRange(Vec3(0), list, 0, 10, false).size(), 1u);
  // Here the searching item itself is the destroyed one. There is no position to measure from, so
  // the result is empty although the far item is still alive.
  EXPECT_TRUE(Utilities::GetNearestObject(list[0], list, false, 0, 10, false, false).IsEmpty());
  // One error from each of the three searches made after the destruction.
  EXPECT_EQ(log.CountErrors(), 3u);
}

}  // namespace
