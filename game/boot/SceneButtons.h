#pragma once
// Components that load scenes: buttons that load a named scene or reload the active one, and a
// component that loads the current level's scene when it is created. Every load is a single-mode
// load that replaces the active scene at the end of the frame.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/boot/LevelsContainer.h"
#include "game/boot/SceneField.h"
#include "game/ui/AbstractButton.h"

#include <memory>

class LoadSceneButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<LoadSceneButton>& t);

 protected:
  void OnButtonClick() override;

 private:
  Brivan::SceneFieldProperty::SceneField _scene;
};

// Loads the active scene again by its build index (a scene outside the build list is logged and
// left as it is).
class ReloadSceneButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<ReloadSceneButton>& t);

 protected:
  void OnButtonClick() override;
};

// On creation, loads the scene of the saved level (LevelsContainer::GetLevel). Inside an authoring
// editor it does so only when the stored preference "LoadLevelOnStart" is not 0, so a designer can
// open the scene without being sent away; everywhere else it always loads.
class LoadLevelOnAwake : public Engine::Component {
 public:
  static constexpr const char* LOAD_KEY = "LoadLevelOnStart";

  void Construct(std::shared_ptr<LevelsContainer> levelsContainer) { _levelsContainer = std::move(levelsContainer); }
  // Whether a program with that editor state and preference loads the level.
  [[nodiscard]] static bool ShouldLoad(bool inEditor, int preference) { return !inEditor || preference != 0; }

  static void Describe(Engine::TypeBuilder<LoadLevelOnAwake>& t);

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<LevelsContainer> _levelsContainer;
};
