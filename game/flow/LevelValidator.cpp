/*
 * Checks level templates against the content rules and returns each breach as a LevelProblem
 * instead of stopping at the first. The list overload of Validate runs the single-level one on
 * each template, then CheckOrder on the sequence as a whole. The single-level one looks at the
 * operations found under the level's object for their chains, instruments and placement, and at
 * the level's stages for the inventory simulation in Playable. KindSequence turns the stages into
 * a list of type names, which the boss test and the order rules count and compare.
 */
#include "game/flow/LevelValidator.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/stroke/IncisionBeads.h"
#include "game/operations/xray/XRayFilm.h"
#include "game/operations/xray/XRayOperation.h"
#include "game/operations/xray/XRaySpot.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <set>
#include <typeindex>

std::string LevelProblem::ToString() const {
  return fmt::format("{}: object '{}': rule '{}': {}", File, Object, Rule, Detail);
}

namespace {

// A cut drawn as a strip is recognised by this asset path, so a strip mesh under another path is
// not checked for beads.
constexpr const char* STRIP_MESH = "meshes/sandbox/incision-strip.mesh.json";

std::string NameOf(const std::shared_ptr<ItemData>& item) {
  return item ? item->AssetName() : "nothing";
}

using Chain = std::vector<std::shared_ptr<ItemData>>;

// What two copies of `item` merge into: the element after it in the first chain that has it.
std::shared_ptr<ItemData> NextOf(const std::vector<Chain>& chains, const ItemData* item) {
  for (const Chain& chain : chains) {
    for (std::size_t i = 0; i < chain.size(); ++i)
      if (chain[i].get() == item) return i + 1 < chain.size() ? chain[i + 1] : nullptr;
  }
  return nullptr;
}

// Places and merges as the inventory does (2^(n-1) first items per chain, stage by stage in
// order, any free slot, any equal pair), and plays the stages in order: once a stage's instruments
// are all made its operations complete, each freeing its instrument's slot for the next waiting
// item. True when every stage's instruments were made. Reads the chains straight from the template
// (its components are never created, so they hold no looked-up parts).
bool Playable(const std::vector<std::vector<Chain>>& stages, int slotCount, std::string& why) {
  // The chains of all stages are pooled, since first items of later stages are queued, and can
  // merge, while an earlier stage is still being played.
  std::vector<Chain> chains;
  for (const std::vector<Chain>& stage : stages) chains.insert(chains.end(), stage.begin(), stage.end());
  std::vector<std::shared_ptr<ItemData>> queue;
  // Each merge turns two items into one, so a chain of three needs 4 first items: 4 become 2, and
  // 2 become 1.
  for (const Chain& chain : chains)
    if (!chain.empty()) queue.insert(queue.end(), std::size_t{1} << (chain.size() - 1), chain.front());
  std::vector<std::shared_ptr<ItemData>> slots;
  std::size_t next = 0;
  auto fill = [&] {
    while (next < queue.size() && static_cast<int>(slots.size()) < slotCount) slots.push_back(queue[next++]);
  };
  fill();
  for (const std::vector<Chain>& stage : stages) {
    // Merges one pair per pass and rescans from the start, because a merge shifts the slots and
    // lets waiting items in; it ends when a pass finds no equal pair. With chain A, B, C and 3
    // slots, A A A becomes B A A after the refill, then B B, then C. With 2 slots, A A becomes B A
    // and sticks with one A still waiting, so C is not made.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t a = 0; a < slots.size() && !merged; ++a) {
        auto upgrade = NextOf(chains, slots[a].get());
        // The last item of a chain has no upgrade and keeps its slot until its stage completes.
        if (!upgrade) continue;
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
          if (slots[b] != slots[a]) continue;
          // The upgraded item takes the first slot of the pair and the second slot is given up,
          // which leaves room for one waiting item.
          slots[a] = std::move(upgrade);
          slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(b));
          fill();
          merged = true;
          break;
        }
      }
    }
    // The whole stage is checked before anything is taken out, so two operations sharing an
    // instrument are both satisfied by a single copy here.
    for (const Chain& chain : stage) {
      if (chain.empty() || std::find(slots.begin(), slots.end(), chain.back()) != slots.end()) continue;
      why = fmt::format("'{}' cannot be merged in {} slots ({} first-tier items{})", NameOf(chain.back()), slotCount,
                        queue.size(), next < queue.size() ? ", some never fit" : "");
      return false;
    }
    for (const Chain& chain : stage) {
      if (chain.empty()) continue;
      const auto used = std::find(slots.begin(), slots.end(), chain.back());
      if (used != slots.end()) slots.erase(used);  // absent: a twin operation took it ("unique instrument")
      // Each freed slot is refilled at once, so the next stage starts merging with the items that
      // were waiting.
      fill();
    }
  }
  return true;
}

// Whether `inner`'s footprint seen from above lies within `outer`'s and `outer` reaches at least as
// high: a sweep straight down then always meets `outer` first.
bool Covers(const Engine::Physics::Geometry::Aabb& outer, const Engine::Physics::Geometry::Aabb& inner) {
  // Touching edges count as covered, so two identical boxes cover each other; CheckXRaySpots has
  // to break that tie.
  return outer.Min.x <= inner.Min.x && outer.Min.z <= inner.Min.z && outer.Max.x >= inner.Max.x &&
         outer.Max.z >= inner.Max.z && outer.Max.y >= inner.Max.y;
}

void CheckXRaySpots(const XRayOperation& operation,
                    const std::function<void(const Engine::SceneObject&, const char*, std::string)>& report) {
  std::vector<XRaySpot*> spots;
  operation.Owner().GetComponentsInChildren(spots, false);
  std::vector<std::pair<const XRaySpot*, Engine::Physics::Geometry::Aabb>> footprints;
  for (const XRaySpot* spot : spots) {
    const auto* collider = spot->GetComponent<Engine::Collider>();
    if (collider == nullptr) {
      report(spot->Owner(), "x-ray spacing", "the spot has no collider: the tablet can never read it");
      // Without bounds the spot cannot be compared, so it stays out of the covering test below.
      continue;
    }
    footprints.emplace_back(spot, collider->WorldBounds());
  }
  for (std::size_t i = 0; i < footprints.size(); ++i)
    for (std::size_t j = 0; j < footprints.size(); ++j) {
      // Here j is the covering spot and i the covered one. For identical spots 0 and 1, the pair i
      // = 0, j = 1 is passed over by the next test and i = 1, j = 0 is reported, so exactly one of
      // them is named.
      if (i == j || !Covers(footprints[j].second, footprints[i].second)) continue;
      // Of two spots with the very same footprint, the later one is the one reported.
      if (j > i && Covers(footprints[i].second, footprints[j].second)) continue;
      report(footprints[i].first->Owner(), "x-ray spacing",
             fmt::format("the spot lies under '{}': the tablet always reads that one first",
                         footprints[j].first->Owner().Name()));
      // One report per covered spot is enough, however many others lie over it.
      break;
    }
}

// The pictures an operation's work needs: the bones an x-ray shows (a film of its own, not one of
// a spot's) and the beads of blood along a cut drawn as a strip.
void CheckPictures(const OperationsManager& level,
                   const std::function<void(const Engine::SceneObject&, const char*, std::string)>& report) {
  std::vector<XRayOperation*> scans;
  level.Owner().GetComponentsInChildren(scans, true);
  std::vector<XRayFilm*> films;
  for (const XRayOperation* scan : scans) {
    films.clear();
    scan->Owner().GetComponentsInChildren(films, true);
    // Only the film's direct parent is looked at: a film whose parent has an XRaySpot belongs to
    // that spot and does not count as the bones.
    const bool bones = std::any_of(films.begin(), films.end(), [](const XRayFilm* film) {
      const Engine::SceneObject* parent = film->Owner().Parent();
      return parent == nullptr || parent->GetComponent<XRaySpot>() == nullptr;
    });
    if (!bones) report(scan->Owner(), "pictures", "the x-ray has no film of bones for the tablet to show");
  }
  std::vector<Engine::MeshRenderer*> meshes;
  level.Owner().GetComponentsInChildren(meshes, true);
  for (const Engine::MeshRenderer* mesh : meshes) {
    const auto& shape = mesh->GetMesh();
    if (shape && shape->AssetPath() == STRIP_MESH && mesh->GetComponent<IncisionBeads>() == nullptr)
      report(mesh->Owner(), "pictures", "the cut drawn as a strip has no IncisionBeads for its blood");
  }
}

}  // namespace

std::vector<LevelProblem> LevelValidator::Validate(const OperationsManager& level, const std::string& file,
                                                   int slotCount) {
  std::vector<LevelProblem> problems;
  // Captures `problems` and `file` by reference; the helpers receive it as a parameter and use it
  // only during this call.
  auto report = [&](const Engine::SceneObject& object, const char* rule, std::string detail) {
    problems.push_back({file, object.Name(), rule, std::move(detail)});
  };
  std::vector<Operation*> operations;
  level.Owner().GetComponentsInChildren(operations, true);
  if (operations.empty()) report(level.Owner(), "merge chain", "the level has no operation");
  std::set<const ItemData*> instruments;
  std::vector<Chain> chains;
  for (const Operation* operation : operations) {
    const ItemsContainer* container = operation->GetComponent<ItemsContainer>();
    chains.push_back(container != nullptr ? container->Items() : Chain{});
    const std::size_t length = chains.back().size();
    // Stays null when the chain is empty or its last item is not an InstrumentData; the uniqueness
    // rule then passes the operation over.
    const auto* target = length > 0 ? dynamic_cast<const InstrumentData*>(chains.back().back().get()) : nullptr;
    // Length is tested first, so a chain that is too short gets one merge chain problem and not a
    // second one about its end.
    if (length < 2) {
      report(operation->Owner(), "merge chain", fmt::format("the chain has {} item{}", length, length == 1 ? "" : "s"));
    } else if (target == nullptr || !target->Item()) {
      report(operation->Owner(), "merge chain", "the chain does not end in an instrument with a template");
    }
    // The insert fails when the instrument is already in the set, so the first operation to need
    // it is not reported and each later one is.
    if (target != nullptr && !instruments.insert(target).second)
      report(operation->Owner(), "unique instrument",
             fmt::format("another operation also needs '{}'", target->AssetName()));
    if (operation->GetComponent<OperationPlacement>() == nullptr)
      report(operation->Owner(), "placement", "no OperationPlacement: its target button has nowhere to float");
    if (const auto* xray = dynamic_cast<const XRayOperation*>(operation)) CheckXRaySpots(*xray, report);
  }
  // The chains stage by stage, as the level queues them.
  std::vector<std::vector<Chain>> stages;
  // Room is judged from the stages and not from the operations gathered above, because the order
  // in which instruments leave their slots matters. An operation that is gone or has no container
  // adds an empty chain, which Playable skips.
  for (const BatchedStage& stage : level.Stages()) {
    stages.emplace_back();
    for (const auto& operation : stage.Stage) {
      const Operation* op = operation.Get();
      const ItemsContainer* container = op != nullptr ? op->GetComponent<ItemsContainer>() : nullptr;
      stages.back().push_back(container != nullptr ? container->Items() : Chain{});
    }
  }
  CheckPictures(level, report);
  std::string why;
  // A level without operations has been reported already, so the simulation is left out for it.
  if (!operations.empty() && !Playable(stages, slotCount, why)) report(level.Owner(), "inventory room", why);
  return problems;
}

std::vector<std::string> LevelValidator::KindSequence(const OperationsManager& level) {
  std::vector<std::string> kinds;
  for (const BatchedStage& stage : level.Stages())
    for (const auto& operation : stage.Stage) {
      // Empty handles add no entry, so the operation counts taken from this list cover only
      // operations that exist.
      if (!operation) continue;
      const Operation& op = *operation;  // typeid of a plain reference: the handle's lookup runs once
      // The lookup uses the object's dynamic type, so derived operations give their own names; an
      // unregistered type falls back to the name from typeid.
      const Engine::TypeInfo* info = Engine::TypeRegistry::Global().Find(std::type_index(typeid(op)));
      kinds.push_back(info != nullptr ? info->Name : typeid(op).name());
    }
  return kinds;
}

bool LevelValidator::IsBoss(const OperationsManager& level) {
  return KindSequence(level).size() >= BOSS_OPERATIONS;
}

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// The rules of the campaign's order: neighbours, bosses, quiet after hard, new kinds.
void CheckOrder(const Levels& levels, const std::string& file, std::vector<LevelProblem>& problems) {
  const std::size_t count = levels.Patiens.size();
  std::vector<std::vector<std::string>> kinds(count);
  // Tells an entry without a template apart from a level that has no operations; both have an
  // empty kind list. The rules below skip unknown entries, which also keeps nameOf from
  // dereferencing an empty handle.
  std::vector<bool> known(count, false);
  for (std::size_t i = 0; i < count; ++i)
    if (const OperationsManager* level = levels.Patiens[i].Get()) {
      kinds[i] = LevelValidator::KindSequence(*level);
      known[i] = true;
    }
  auto nameOf = [&](std::size_t i) { return levels.Patiens[i]->Owner().Name(); };
  auto report = [&](std::size_t i, const char* rule, std::string detail) {
    problems.push_back({file, fmt::format("Patiens[{}]", i), rule, std::move(detail)});
  };

  // Neighbours in play, the last and the first included when the list has more than two levels.
  const std::size_t pairs = count > 2 ? count : (count == 2 ? 1 : 0);
  // Three levels give the pairs 0-1, 1-2 and 2-0. Two levels give only 0-1, as wrapping round
  // would compare the same two again, and a single level has no neighbour.
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::size_t next = (i + 1) % count;
    if (!known[i] || !known[next]) continue;
    // The sequences must match in order and length: A, B beside B, A passes. Two levels without
    // operations are not reported as alike.
    if (!kinds[i].empty() && kinds[i] == kinds[next])
      report(next, "neighbours",
             fmt::format("'{}' plays the same operations as the level before it, '{}' ({})", nameOf(next), nameOf(i),
                         Joined(kinds[i])));
    // The problem is filed against the following level: with 4 operations and then 3, the level
    // with 3 is named.
    if (kinds[i].size() >= LevelValidator::HARD_OPERATIONS && kinds[next].size() > LevelValidator::QUIET_OPERATIONS)
      report(
          next, "quiet after hard",
          fmt::format("'{}' has {} operations after '{}' with {}: a hard level is followed by one of at most {}",
                      nameOf(next), kinds[next].size(), nameOf(i), kinds[i].size(), LevelValidator::QUIET_OPERATIONS));
  }

  for (std::size_t i = 0; i < count; ++i) {
    if (!known[i]) continue;
    const bool boss = kinds[i].size() >= LevelValidator::BOSS_OPERATIONS;
    // The index starts at zero and places count from one, so index 9 is place 10 and the first
    // boss's place.
    const bool bossPlace = (i + 1) % LevelValidator::BOSS_EVERY == 0;
    if (bossPlace && !boss)
      report(i, "bosses",
             fmt::format("level {} is a boss's place, but '{}' has {} operations, not {} or more", i + 1, nameOf(i),
                         kinds[i].size(), LevelValidator::BOSS_OPERATIONS));
    else if (!bossPlace && boss)
      report(i, "bosses",
             fmt::format("'{}' has {} operations, a boss's, but level {} is no boss's place (every {}th)", nameOf(i),
                         kinds[i].size(), i + 1, LevelValidator::BOSS_EVERY));
  }

  // Kinds in the order the player meets them; each one's first level, and whether it came back
  // beside another kind.
  std::set<std::string> met;
  // Kept as a list beside the `met` set so that the final reports follow the order of play; within
  // one level the kinds come sorted by name.
  std::vector<std::pair<std::string, std::size_t>> firsts;
  std::set<std::string> combined;
  for (std::size_t i = 0; i < count; ++i) {
    if (!known[i]) continue;
    // Repeats collapse here, so A, A, B counts as two kinds, while the quiet limit below still
    // counts all three operations.
    const std::set<std::string> inLevel(kinds[i].begin(), kinds[i].end());
    std::vector<std::string> fresh;
    for (const std::string& kind : inLevel)
      if (met.count(kind) == 0) fresh.push_back(kind);
    if (fresh.size() > 1)
      report(i, "new kinds",
             fmt::format("'{}' brings {} kinds the player has not met at once ({}): one at a time", nameOf(i),
                         fresh.size(), Joined(fresh)));
    if (!fresh.empty() && kinds[i].size() > LevelValidator::QUIET_OPERATIONS)
      report(i, "new kinds",
             fmt::format("'{}' brings {} in among {} operations: a new kind first comes in a quiet level", nameOf(i),
                         Joined(fresh), kinds[i].size()));
    for (const std::string& kind : fresh) firsts.emplace_back(kind, i);
    // `met` does not yet hold this level's new kinds, so a kind first met beside another is not
    // counted as having come back. Playing A, then B, then A with B marks both as combined at the
    // third level.
    if (inLevel.size() > 1)
      for (const std::string& kind : inLevel)
        if (met.count(kind) != 0) combined.insert(kind);
    met.insert(fresh.begin(), fresh.end());
  }
  // This needs the whole list to have been read, as a kind may come back as late as the last
  // level.
  for (const auto& [kind, first] : firsts)
    if (combined.count(kind) == 0)
      report(first, "new kinds",
             fmt::format("'{}' first met in '{}' never comes back beside another kind", kind, nameOf(first)));
}

}  // namespace

std::vector<LevelProblem> LevelValidator::Validate(const Levels& levels, const Engine::AssetCache& cache,
                                                   const std::string& file, int slotCount) {
  std::vector<LevelProblem> problems;
  if (levels.Patiens.empty()) problems.push_back({file, "Patiens", "level list", "the level list is empty"});
  for (std::size_t i = 0; i < levels.Patiens.size(); ++i) {
    const OperationsManager* level = levels.Patiens[i].Get();
    if (level == nullptr) {
      problems.push_back({file, fmt::format("Patiens[{}]", i), "level list", "the entry names no level template"});
      continue;
    }
    // The OperationsManager may sit below the template's root, and the cache is asked for the path
    // by the root object.
    const Engine::SceneObject* root = &level->Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    std::string path = cache.TemplatePathOf(*root);
    // A template the cache has no path for is still identifiable, by the list's file and its entry
    // number.
    if (path.empty()) path = fmt::format("{} (entry {})", file, i);
    auto found = Validate(*level, path, slotCount);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // Runs after the per-level checks, so problems of order come last in the result.
  CheckOrder(levels, file, problems);
  return problems;
}
