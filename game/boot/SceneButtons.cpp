/*
 * Chooses scenes to load and binds the level list that one of the choices is made from. The
 * installer puts the authored LevelsContainer into the container; LoadLevelOnAwake gets its list
 * by injection and, on creation, turns the saved level index into a scene name through GetLevel.
 * The buttons leave the save alone and load an authored name or the active build index.
 */
#include "game/boot/SceneButtons.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/level/LevelIndex.h"
#include "game/save/GameSaver.h"

#include <algorithm>
#include <limits>

using Brivan::SceneFieldProperty::SceneField;

Brivan::SceneFieldProperty::SceneField LevelsContainer::GetLevel(int savedLevelIndex) const {
  if (_levels.empty()) {
    Engine::Log::Error("LevelsContainer '{}' lists no level scenes", AssetPath());
    return {};
  }
  // A list longer than an int can count is no level list anyone authors; its first ints serve.
  const int count = static_cast<int>(std::min<std::size_t>(_levels.size(), std::numeric_limits<int>::max()));
  // The early return above keeps count at 1 or more, which the wrap needs. With 5 entries, index 7
  // gives entry 2 and index -1 gives entry 4.
  return _levels[static_cast<std::size_t>(WrapLevelIndex(savedLevelIndex, count))];
}

void LevelsContainer::Describe(Engine::TypeBuilder<LevelsContainer>& t) {
  t.Field("Levels", &LevelsContainer::_levels);
}

void LevelsContainerInstaller::InstallBindings(Engine::Di::Container& container) {
  if (!_levelsContainer) {
    Engine::Log::Error("LevelsContainerInstaller has no levels container to bind");
    return;
  }
  container.Bind<LevelsContainer>().FromInstance(_levelsContainer);
}

void LevelsContainerInstaller::Describe(Engine::TypeBuilder<LevelsContainerInstaller>& t) {
  t.Field("_levelsContainer", &LevelsContainerInstaller::_levelsContainer);
}

void LoadSceneButton::OnButtonClick() {
  Engine::SceneManager::LoadScene(_scene.SceneName());
}

void LoadSceneButton::Describe(Engine::TypeBuilder<LoadSceneButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>().Field("_scene", &LoadSceneButton::_scene);
}

void ReloadSceneButton::OnButtonClick() {
  Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex());
}

void ReloadSceneButton::Describe(Engine::TypeBuilder<ReloadSceneButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>();
}

void LoadLevelOnAwake::OnCreate() {
  // Outside an editor the preference is not read at all.
  const bool inEditor = Engine::Application::IsEditor();
  // ShouldLoad ignores the 0 passed outside an editor. Inside one, a preference that was never
  // stored reads as 0 too, so the scene stays open by default.
  if (!ShouldLoad(inEditor, inEditor ? Engine::Preferences::GetInt(LOAD_KEY, 0) : 0)) return;
  if (!_levelsContainer) {
    Engine::Log::Error("LoadLevelOnAwake on '{}' has no levels container; no level is loaded", Owner().Name());
    return;
  }
  const SceneField level = _levelsContainer->GetLevel(GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex);
  // The name is empty when the list has no entries, which GetLevel has logged, or when the entry
  // was never authored. Either way the active scene stays.
  if (level.SceneName().empty()) return;
  Engine::SceneManager::LoadScene(level.SceneName());
}

void LoadLevelOnAwake::Describe(Engine::TypeBuilder<LoadLevelOnAwake>& t) {
  t.Inject(&LoadLevelOnAwake::Construct);
}
