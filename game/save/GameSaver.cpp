/*
 * Finds and changes entries of the save record in memory, and calls SaveChanged once a change is
 * complete. Lookups scan a list from the front, so the first of several equal entries wins. Level
 * results, stars and rounds are all kept in the record's LevelProgress, which CompleteLevel
 * changes and TotalStars reads.
 */
#include "game/save/GameSaver.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <limits>
#include <vector>

GameSaver& GameSaver::Of(Engine::Runtime& runtime) {
  return runtime.Service<GameSaver>();
}

CurrencyData& GameSaver::GetCurrencyData(CurrencyType type) {
  auto& list = Save().CurrencyDatas;
  for (auto& c : list)
    if (c.Type == static_cast<int>(type)) return c;
  // Entries never move (see SaveGame.h), so the new one may be handed out across the write.
  CurrencyData& entry = list.emplace_back(type);
  SaveChanged();
  return entry;
}

SellableData& GameSaver::GetSellableData(const std::string& id) {
  auto& list = Save().SellableDatas;
  for (auto& s : list)
    if (s.Id == id) return s;
  SellableData& entry = list.emplace_back(id);
  SaveChanged();
  return entry;
}

const SellableData* GameSaver::FindSellableData(const std::string& id) {
  for (const auto& s : Save().SellableDatas)
    if (s.Id == id) return &s;
  return nullptr;
}

int GameSaver::CompleteLevel() {
  // Patient -1 keeps no stars and a count of 0 starts no round, so only the level index moves.
  return CompleteLevel(-1, 0, 0);
}

int GameSaver::CompleteLevel(int patient, int stars, int patientCount) {
  LevelProgress& progress = Save().LevelProgress;
  if (patient >= 0 && patient < patientCount) {
    // Grows the list just far enough: for patient 4 a list of 2 becomes 5 long, with 0 for the
    // places in between.
    if (progress.Stars.size() <= static_cast<std::size_t>(patient))
      progress.Stars.resize(static_cast<std::size_t>(patient) + 1, 0);
    // Taken after the resize, which may move the elements and leave an earlier reference dangling.
    int& best = progress.Stars[static_cast<std::size_t>(patient)];
    best = std::max(best, stars);
  }
  // The index stops at the largest a record holds rather than wrapping to a negative level; the
  // number returned is that of the level played.
  const int old = progress.LevelIndex;
  const int number = std::min(old, LevelProgress::MAX_LEVEL_INDEX) + 1;
  progress.LevelIndex = std::min(number, LevelProgress::MAX_LEVEL_INDEX);
  const bool advanced = progress.LevelIndex != old;
  // With 5 patients, going from index 4 to 5 ends the list and starts a round. The count is tested
  // before the remainder, which would otherwise divide by zero. An index resting at its maximum
  // has not advanced, so replaying that level adds no rounds.
  if (advanced && patientCount > 0 && progress.LevelIndex % patientCount == 0 &&
      progress.Round < std::numeric_limits<int>::max())
    ++progress.Round;
  SaveChanged();
  return number;
}

int GameSaver::TotalStars(int patientCount) {
  const std::vector<int>& stars = Save().LevelProgress.Stars;
  // A negative count becomes 0 before the cast, which would turn it into a huge number.
  const std::size_t count = std::min(stars.size(), static_cast<std::size_t>(std::max(patientCount, 0)));
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) total += std::clamp(stars[i], 0, 3);
  return total;
}

bool GameSaver::IsTutorialDone(const std::string& name) {
  const auto& done = Save().TutorialsDone;
  return std::find(done.begin(), done.end(), name) != done.end();
}

void GameSaver::MarkTutorialDone(const std::string& name) {
  // Keeps each name from being added twice and spares a write.
  if (IsTutorialDone(name)) return;
  Save().TutorialsDone.push_back(name);
  SaveChanged();
}

void GameSaver::ForgetTutorial(const std::string& name) {
  auto& done = Save().TutorialsDone;
  const auto kept = std::remove(done.begin(), done.end(), name);
  // std::remove returns the end when no name matched, so nothing is erased or written.
  if (kept == done.end()) return;
  done.erase(kept, done.end());
  SaveChanged();
}
