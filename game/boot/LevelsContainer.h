#pragma once
// The level scenes: a data asset listing one scene per level, and the installer that hands it to
// the scene's container. GetLevel picks the scene of a saved level index, going round the list
// once the player has played them all.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/di/Installer.h"
#include "game/boot/SceneField.h"

#include <memory>
#include <vector>

class LevelsContainer : public Engine::Asset {
 public:
  [[nodiscard]] const std::vector<Brivan::SceneFieldProperty::SceneField>& Levels() const { return _levels; }
  // For lists built in code (tests, tools); authored lists read "Levels".
  void SetLevels(std::vector<Brivan::SceneFieldProperty::SceneField> levels) { _levels = std::move(levels); }

  // The entry at `savedLevelIndex` (the save's level index) modulo (number of entries). An empty list has no scene to
  // give: that is logged and an unnamed scene returned. A negative index (a damaged save) counts
  // from the end of the list rather than reading before its start.
  [[nodiscard]] Brivan::SceneFieldProperty::SceneField GetLevel(int savedLevelIndex) const;

  static void Describe(Engine::TypeBuilder<LevelsContainer>& t);

 private:
  std::vector<Brivan::SceneFieldProperty::SceneField> _levels;
};

class LevelsContainerInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<LevelsContainerInstaller>& t);

 private:
  std::shared_ptr<LevelsContainer> _levelsContainer;
};
