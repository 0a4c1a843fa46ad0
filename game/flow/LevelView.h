#pragma once
// The level label: "Level {0}" with the one-based number of the saved level, refreshed at every
// level start.

#include "engine/authoring/TypeBuilderFwd.h"
#include "game/level/LevelNotifier.h"
#include "game/ui/AbstractText.h"

#include <memory>
#include <string>

class LevelView : public DarirUreDuvideder::UserInterfaceManager::AbstractText {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier);
  void Refresh();

  static void Describe(Engine::TypeBuilder<LevelView>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  // A composite format with one argument, {0}; a format that does not read is shown as it is
  // (logged once).
  std::string _str = "Level {0}";
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  bool _formatReported = false;
};
