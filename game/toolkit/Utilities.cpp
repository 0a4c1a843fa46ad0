/*
 * Holds the non-template half of the toolkit's helpers: switching objects, grid layout checks,
 * distance and shape tests, random points and formula arithmetic. Both grid overloads only check
 * sizes and then give LayOutGrid a way to fetch a cell, so the moving itself is written once. The
 * distance tests all go through SquaredDistance, whose flag drops y. Equation text has its commas
 * turned into points before it is evaluated or split into tokens. No state is kept between calls
 * apart from one compiled regular expression.
 */
#include "game/toolkit/Utilities.h"

#include "engine/core/Log.h"
#include "engine/expr/Expression.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <regex>

namespace DarirUreDuvideder::Utilities {

namespace {

constexpr float TWO_PI = 6.28318530717958647692f;
// Below this length two points count as one, since dividing by a tiny length would give a
// meaningless direction.
constexpr float MIN_DIRECTION_LENGTH = 0.00001f;

std::string CommasToPoints(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

}  // namespace

void Detail::ReportSkippedItems(const char* operation, std::size_t skipped) {
  Engine::Log::Error("Utilities::{}: skipped {} item(s) that are null or destroyed", operation, skipped);
}

// LayOutGrid calls this once per dead cell and carries on, except for row 0, column 0: without
// that transform there is no start position, so the whole layout stops.
void Utilities::ReportDeadTransform(const char* operation, int row, int column) {
  Engine::Log::Error("Utilities::{}: the transform at row {}, column {} is missing or destroyed", operation, row,
                     column);
}

// Objects are switched while the list is being walked, so whatever SetActive sets off must not
// resize or free the storage behind the span.
void Utilities::SetActive(std::span<const Engine::Ref<Engine::SceneObject>> list, bool active) {
  std::size_t skipped = 0;
  for (const auto& ref : list) {
    if (Engine::SceneObject* object = ref.Get()) {
      object->SetActive(active);
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) Detail::ReportSkippedItems("SetActive", skipped);
}

void Utilities::SetSortPositions(std::span<const Engine::Ref<Engine::Transform>> list, int sqrtCellsCount, float size) {
  if (sqrtCellsCount < 0) {
    Engine::Log::Error("Utilities::SetSortPositions: a grid of {} cells a side cannot be laid out", sqrtCellsCount);
    return;
  }
  // Converted only after the negative check, because a negative count would become a huge unsigned
  // one. Zero passes the size check and LayOutGrid then does nothing.
  const auto n = static_cast<std::size_t>(sqrtCellsCount);
  if (list.size() < n * n) {
    Engine::Log::Error("Utilities::SetSortPositions: a {0} x {0} grid needs {1} transforms, the list has {2}", n, n * n,
                       list.size());
    return;
  }
  // The lambda captures by reference, which holds because LayOutGrid uses it only during this
  // call. With n = 3, row 1, column 2 reads entry 5.
  LayOutGrid(
      sqrtCellsCount, size,
      [&](int i, int j) { return list[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)].Get(); },
      "SetSortPositions");
}

void Utilities::SetSortPositions(const std::vector<std::vector<Engine::Ref<Engine::Transform>>>& grid,
                                 int sqrtCellsCount, float size) {
  if (sqrtCellsCount < 0) {
    Engine::Log::Error("Utilities::SetSortPositions: a grid of {} cells a side cannot be laid out", sqrtCellsCount);
    return;
  }
  const auto n = static_cast<std::size_t>(sqrtCellsCount);
  bool fits = grid.size() >= n;
  // `fits` is tested before grid[i] is touched, so a grid with too few rows is never indexed.
  // Longer rows are accepted and their extra entries stay where they are.
  for (std::size_t i = 0; fits && i < n; ++i) fits = grid[i].size() >= n;
  if (!fits) {
    Engine::Log::Error("Utilities::SetSortPositions: the grid is smaller than {0} x {0}", n);
    return;
  }
  LayOutGrid(
      sqrtCellsCount, size,
      [&](int i, int j) { return grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].Get(); },
      "SetSortPositions");
}

float Utilities::GetDistance2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2) {
  return std::sqrt(SquaredDistance(pos1, pos2, true));
}

bool Utilities::IsDistanceLess(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance, bool includeEquals) {
  const float d2 = SquaredDistance(pos1, pos2, false);
  // Comparing squares saves the root: (0,0,0) and (3,0,4) give 25, so a distance of 5 matches only
  // with includeEquals.
  const float limit = distance * distance;
  return d2 < limit || (includeEquals && d2 == limit);
}

bool Utilities::IsDistanceLess2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                 bool includeEquals) {
  const float d2 = SquaredDistance(pos1, pos2, true);
  const float limit = distance * distance;
  return d2 < limit || (includeEquals && d2 == limit);
}

bool Utilities::IsPointInQuad(const Engine::Vec3& topLeft, const Engine::Vec3& topRight, const Engine::Vec3& bottomLeft,
                              const Engine::Vec3& bottomRight, const Engine::Vec3& pos) {
  // In effect this is the upright rectangle inside all four corners. If the left corners have x 0
  // and 2, a point at x 1 is outside, even where the slanted edge would include it.
  return pos.x > topLeft.x && pos.x > bottomLeft.x && pos.x < topRight.x && pos.x < bottomRight.x &&
         pos.z < topLeft.z && pos.z < topRight.z && pos.z > bottomLeft.z && pos.z > bottomRight.z;
}

bool Utilities::IsPointInCircle(const Engine::Vec3& pos1, float minRadius, float maxRadius, const Engine::Vec3& pos2) {
  const float d2 = SquaredDistance(pos1, pos2, true);
  return d2 >= minRadius * minRadius && d2 <= maxRadius * maxRadius;
}

bool Utilities::IsPointInTriangle(const Engine::Vec3& pos, const Engine::Vec3& a, const Engine::Vec3& b,
                                  const Engine::Vec3& c) {
  // Solves w = u*p + v*q using dot products alone, so any part of `pos` off the triangle's plane
  // drops out and the point is judged by its projection. With a = (0,0,0), b = (4,0,0), c =
  // (0,0,4) and pos = (1,0,1), the denominator is 256 and u = v = 0.25, which is inside; pos =
  // (2,0,2) gives u + v = 1, which is not.
  const Engine::Vec3 p = c - a;
  const Engine::Vec3 q = b - a;
  const Engine::Vec3 w = pos - a;
  const float pp = glm::dot(p, p);
  const float pq = glm::dot(p, q);
  const float pw = glm::dot(p, w);
  const float qq = glm::dot(q, q);
  const float qw = glm::dot(q, w);
  const float denominator = pp * qq - pq * pq;
  // Collinear or coincident corners enclose nothing (and would divide by zero).
  if (denominator == 0.0f) return false;
  const float k = 1.0f / denominator;
  const float u = (qq * pw - pq * qw) * k;
  const float v = (pp * qw - pq * pw) * k;
  if (u < 0) return false;
  if (v < 0) return false;
  return u + v < 1;
}

Engine::Vec3 Utilities::GetPositionBetweenTwoPoints(const Engine::Vec3& pos0, const Engine::Vec3& pos1,
                                                    const Engine::Vec3& point) {
  const Engine::Vec3 delta = pos1 - pos0;
  const float length = glm::length(delta);
  const Engine::Vec3 dir = length > MIN_DIRECTION_LENGTH ? delta / length : Engine::Vec3(0.0f);
  // The dot product is the signed distance along the line, so the result may lie before pos0 or
  // beyond pos1. From (0,0,0) to (10,0,0), the point (13,5,0) gives (13,0,0). A zero `dir` leaves
  // pos0.
  return pos0 + dir * glm::dot(point - pos0, dir);
}

Engine::Vec3 Utilities::Clamp(const Engine::Vec3& pos, const Engine::Vec3& first, const Engine::Vec3& second) {
  Engine::Vec3 out;
  for (int i = 0; i < 3; ++i) {
    // Sorting the bounds on each axis is what allows the corners in either order: between 8 and 2,
    // a 9 becomes 8.
    const float low = std::min(first[i], second[i]);
    const float high = std::max(first[i], second[i]);
    out[i] = std::min(std::max(pos[i], low), high);
  }
  return out;
}

Engine::Vec2 Utilities::GetRandomPositionAtQuad(const Engine::Vec2& size) {
  // x is drawn before y; swapping the two lines would change the points a seeded run produces.
  const float x = Engine::Random::Range(-size.x / 2, size.x / 2);
  const float y = Engine::Random::Range(-size.y / 2, size.y / 2);
  return {x, y};
}

Engine::Vec3 Utilities::GetRandomPositionAtCircle(const Engine::Vec3& center, float minRadius, float maxRadius) {
  // A uniform point on the unit sphere: uniform height, uniform angle around the vertical.
  const float height = Engine::Random::Range(-1.0f, 1.0f);
  const float angle = Engine::Random::Range(0.0f, TWO_PI);
  // Radius of the sphere's slice at this height: 0.6 gives 0.8. The max keeps a rounding error
  // from putting a negative number under the root.
  const float ring = std::sqrt(std::max(0.0f, 1.0f - height * height));
  const Engine::Vec3 direction{ring * std::cos(angle), ring * std::sin(angle), height};
  const float radius = Engine::Random::Range(minRadius, maxRadius);
  // The sphere's height goes to z and its y part is dropped. With height 0.6 and radius 10, angle
  // 0 lands 10 from the centre, but a quarter turn lands only 6 away.
  return {center.x + direction.x * radius, center.y, center.z + direction.z * radius};
}

float Utilities::SquaredDistance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY) {
  const float dx = a.x - b.x;
  const float dy = ignoreY ? 0.0f : a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

float Utilities::Distance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY) {
  return std::sqrt(SquaredDistance(a, b, ignoreY));
}

std::string Utilities::DoEquation(std::string_view equation, float& result) {
  // Every comma becomes a point, so an expression passed here cannot use commas as separators.
  const Engine::Expr::EvaluateResult evaluated = Engine::Expr::Evaluate(CommasToPoints(equation));
  if (!evaluated.Ok()) return evaluated.Error;
  // The value comes back through a float; one beyond the float range cannot.
  if (!(std::fabs(evaluated.Value) <= static_cast<double>(FLT_MAX)))
    return fmt::format("{} does not fit a float", Engine::Expr::FormatNumber(evaluated.Value));
  // Reached only with a finite value in range: the check above is a negated <=, so NaN, which
  // fails every comparison, is turned away too. This is the only write to `result`.
  result = static_cast<float>(evaluated.Value);
  return {};
}

bool Utilities::TryDoEquation(std::string_view equation, float& result) {
  return DoEquation(equation, result).empty();
}

std::vector<std::string> Utilities::ParseEquation(std::string_view equation) {
  static const std::regex TOKEN(R"(([*+/\-)(=])|([0-9]+)|(\{[0-9]+\}))");
  // The regex iterators point into this string, so it has to be a named local that outlives the
  // loop.
  const std::string text = CommasToPoints(equation);
  std::vector<std::string> tokens;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), TOKEN); it != std::sregex_iterator(); ++it)
    tokens.push_back(it->str());
  return tokens;
}

bool Utilities::IsSuccessEquation(std::string_view equation, const std::vector<std::string>& prms) {
  std::vector<std::string> tokens = ParseEquation(equation);
  if (tokens.size() < 2) {
    Engine::Log::Error("Utilities::IsSuccessEquation: \"{}\" has no expected result", equation);
    return false;
  }
  const std::string expected = tokens.back();
  // Drops the "=" and the expected value by position; the size check above keeps the subtraction
  // from wrapping. "{0}+1=3" leaves the pattern "{0}+1", and the argument "2" makes it "2+1",
  // which evaluates to 3.
  tokens.resize(tokens.size() - 2);
  std::string pattern;
  for (const std::string& token : tokens) pattern += token;

  fmt::dynamic_format_arg_store<fmt::format_context> arguments;
  // Arguments go in as text, exactly as given: a decimal point in one survives, unlike one in the
  // equation, and its commas are not turned into points.
  for (const std::string& prm : prms) arguments.push_back(prm);
  std::string expression;
  try {
    expression = fmt::vformat(pattern, arguments);
  } catch (const fmt::format_error& e) {
    Engine::Log::Error("Utilities::IsSuccessEquation: \"{}\" with {} argument(s): {}", equation, prms.size(), e.what());
    return false;
  }
  const Engine::Expr::EvaluateResult evaluated = Engine::Expr::Evaluate(expression);
  // The comparison is between texts, so an expected "03" does not match a value written as "3".
  // The value is taken straight from the evaluator, without DoEquation's narrowing to float.
  return evaluated.Ok() && Engine::Expr::FormatNumber(evaluated.Value) == expected;
}

}  // namespace DarirUreDuvideder::Utilities
