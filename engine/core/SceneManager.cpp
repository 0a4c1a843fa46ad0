/*
 * Forwards scene requests to whichever runtime is current at the time of each call and keeps no
 * state between calls. Loads by build index are turned into a name through BuildList, then take
 * the same RequestSceneLoad path as loads by name. An index outside the list never reaches that
 * path.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

namespace Engine::SceneManager {

namespace {
Runtime& R() {
  return Runtime::Current();
}

// Name for a build index, or empty (with the error logged) when it is out of range.
std::string NameOf(int buildIndex) {
  const auto& list = R().BuildList;
  // The sign is tested before the cast, which would turn -1 into a huge size. With 3 entries, 0 to
  // 2 pass and 3 is refused.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
    Log::Error("SceneManager: build index {} is outside the build list (0..{})", buildIndex,
               static_cast<int>(list.size()) - 1);
    return {};
  }
  return list[static_cast<std::size_t>(buildIndex)];
}

// Done is set from the start, so a caller polling it each frame stops at once and finds Failed
// set.
std::shared_ptr<SceneLoadOperation> FailedOp(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->Done = true;
  op->Failed = true;
  op->SceneName = std::to_string(buildIndex);
  return op;
}
}  // namespace

Scene& ActiveScene() {
  return R().ActiveScene();
}
const std::string& ActiveSceneName() {
  return R().ActiveScene().Name();
}
int ActiveSceneIndex() {
  return R().ActiveScene().BuildIndex();
}
int SceneCountInBuildSettings() {
  return static_cast<int>(R().BuildList.size());
}

void LoadScene(const std::string& name) {
  (void)R().RequestSceneLoad(name);
}

void LoadScene(int buildIndex) {
  std::string name = NameOf(buildIndex);
  if (!name.empty()) (void)R().RequestSceneLoad(name);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name) {
  return R().RequestSceneLoad(name);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex) {
  std::string name = NameOf(buildIndex);
  if (name.empty()) return FailedOp(buildIndex);
  return R().RequestSceneLoad(name);
}

void ReloadActiveScene() {
  (void)R().RequestSceneLoad(ActiveSceneName());
}

void KeepAcrossLoads(SceneObject& object) {
  R().KeepAcrossLoads(object);
}

}  // namespace Engine::SceneManager
