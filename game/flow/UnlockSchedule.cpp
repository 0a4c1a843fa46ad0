/*
 * Compares an unlock sequence with its level list and returns each breach of the rules as a
 * LevelProblem, without changing either. Check first tests the entries one by one and collects the
 * patients they occupy, then walks those patients in ascending order to find quiet stretches.
 * After that it derives, from the levels themselves, the first patient that needs each instrument
 * and holds the instrument unlocks against it in both directions. Patient numbers are one-based
 * throughout, while the level list is indexed from zero, hence the conversions by one.
 */
#include "game/flow/UnlockSchedule.h"

#include "engine/core/SceneObject.h"
#include "game/operations/ItemsContainer.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The instruments the operations of `level` end their chains in.
std::vector<const InstrumentData*> InstrumentsOf(const OperationsManager& level) {
  // A chain's result is the last item of its container, and the cast drops results that are not
  // instruments. The linear search keeps each instrument once and in the order found, which later
  // fixes the order of the reported problems.
  std::vector<const InstrumentData*> found;
  std::vector<ItemsContainer*> containers;
  level.GetComponentsInChildren(containers, true);
  for (const ItemsContainer* container : containers)
    if (!container->Items().empty())
      if (const auto* instrument = dynamic_cast<const InstrumentData*>(container->Items().back().get()))
        if (std::find(found.begin(), found.end(), instrument) == found.end()) found.push_back(instrument);
  return found;
}

// Prefers the asset path, which tells apart assets of equal name, and falls back on the name for
// an asset without a path.
std::string NameOf(const InstrumentData& instrument) {
  return instrument.AssetPath().empty() ? instrument.AssetName() : instrument.AssetPath();
}

}  // namespace

// Problems are gathered rather than stopping at the first, so one run shows them all; an empty
// result means that no rule was broken. The file argument is only copied into the problems and is
// not opened.
std::vector<LevelProblem> UnlockSchedule::Check(const Levels& levels, const UnlockSequence& sequence,
                                                const std::string& file) {
  std::vector<LevelProblem> problems;
  const int count = static_cast<int>(levels.Patiens.size());
  auto where = [](const ItemUnlock& unlock) {
    return fmt::format("unlock \"{}\" (patient {})", unlock.Name, unlock.Level);
  };

  std::set<int> unlocking;  // one-based patients that unlock something
  // An entry outside the permitted range is reported but not put into the set, so it cannot break
  // up a quiet stretch below. The insertion doubles as the test for duplicates: it fails when an
  // earlier entry already holds the patient.
  for (const ItemUnlock& unlock : sequence.Unlocks) {
    // A cosmetic past the list goes on sale in a later round (the patient numbers count on).
    if (unlock.Level < 1 || (unlock.Level > count && unlock.Kind == UnlockKind::Instrument))
      problems.push_back({file, where(unlock), "unlock entry", fmt::format("the list has patients 1 to {}", count)});
    else if (!unlocking.insert(unlock.Level).second)
      problems.push_back({file, where(unlock), "unlock entry", "another unlock has the same patient"});
    if (unlock.Name.empty()) problems.push_back({file, where(unlock), "unlock entry", "it has no name"});
    if (!unlock.Icon) problems.push_back({file, where(unlock), "unlock entry", "it has no picture"});
    if (unlock.Kind == UnlockKind::Instrument && (unlock.Description.empty() || unlock.Instruments.empty()))
      problems.push_back(
          {file, where(unlock), "unlock entry", "an instrument's unlock says what it does and names it"});
    if (unlock.Kind == UnlockKind::Cosmetic && unlock.Sellable.empty())
      problems.push_back({file, where(unlock), "unlock entry", "a cosmetic's unlock names its shop item"});
  }

  // Stretches without an unlock, from before the first patient to after the last.
  int previous = 0;
  // The set iterates in ascending order, so the first cosmetic past the list ends the walk and
  // previous stays at the last unlocking patient inside it. With unlocks at 2 and 9, the gap is 9
  // - 2 - 1 = 6, which exceeds 5 and is reported as patients 3 to 8.
  for (int patient : unlocking) {
    if (patient > count) break;
    if (patient - previous - 1 > MAX_QUIET_PATIENTS)
      problems.push_back(
          {file, fmt::format("patients {} to {}", previous + 1, patient - 1), "unlock gap",
           fmt::format("{} patients in a row unlock nothing; at most {}", patient - previous - 1, MAX_QUIET_PATIENTS)});
    previous = patient;
  }
  // The loop only measures stretches that end in an unlock, so the tail needs its own test. With
  // 20 patients and the last unlock at 14, six remain, reported as patients 15 to 20.
  if (count - previous > MAX_QUIET_PATIENTS)
    problems.push_back(
        {file, fmt::format("patients {} to {}", previous + 1, count), "unlock gap",
         fmt::format("the last {} patients unlock nothing; at most {}", count - previous, MAX_QUIET_PATIENTS)});

  // Where each instrument is first needed (one-based patient), in play order.
  std::map<const InstrumentData*, int> firstUse;
  std::vector<const InstrumentData*> inOrder;
  // Levels are visited in play order and emplace leaves an existing key alone, so the first
  // patient using an instrument is the one kept. Unset levels are skipped but still count in the
  // numbering.
  for (int i = 0; i < count; ++i)
    if (const OperationsManager* level = levels.Patiens[static_cast<std::size_t>(i)].Get())
      for (const InstrumentData* instrument : InstrumentsOf(*level))
        if (firstUse.emplace(instrument, i + 1).second) inOrder.push_back(instrument);
  // An instrument enters this map even when its unlock sits at the wrong patient. That fault is
  // reported here, and the last loop then does not report the same instrument again as never
  // unlocked.
  std::map<const InstrumentData*, const ItemUnlock*> unlockOf;
  for (const ItemUnlock& unlock : sequence.Unlocks) {
    if (unlock.Kind != UnlockKind::Instrument) continue;
    for (const auto& instrument : unlock.Instruments) {
      if (!instrument) continue;
      unlockOf.emplace(instrument.get(), &unlock);
      // The unlock belongs to the patient just before the first use. For an instrument first
      // needed by patient 7, Level must be 6; an entry at 4 is reported with the advice to use 6.
      const auto used = firstUse.find(instrument.get());
      if (used == firstUse.end())
        problems.push_back(
            {file, where(unlock), "instrument unlock", fmt::format("no patient uses {}", NameOf(*instrument))});
      else if (used->second != unlock.Level + 1)
        problems.push_back(
            {file, where(unlock), "instrument unlock",
             fmt::format("{} is first needed by patient {} ('{}'): unlock it at patient {}", NameOf(*instrument),
                         used->second, levels.Patiens[static_cast<std::size_t>(used->second - 1)]->Owner().Name(),
                         used->second - 1)});
    }
  }
  // Covers the other direction: instruments the levels need but no entry names. Those of patient 1
  // are exempt, since no earlier patient could unlock them. Walking inOrder instead of the map
  // gives play order rather than pointer order.
  for (const InstrumentData* instrument : inOrder)
    if (const int patient = firstUse[instrument]; patient > 1 && unlockOf.count(instrument) == 0)
      problems.push_back({file,
                          fmt::format("patient {} ('{}')", patient,
                                      levels.Patiens[static_cast<std::size_t>(patient - 1)]->Owner().Name()),
                          "instrument unlock",
                          fmt::format("it is the first to need {}, which nothing unlocks: add an unlock at patient {}",
                                      NameOf(*instrument), patient - 1)});
  return problems;
}
