#pragma once
// The next-level button: brings the next patient in (ignored until the level is complete).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "game/flow/FlowManager.h"
#include "game/ui/AbstractButton.h"

class LoadNextLevelButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  void Construct(FlowManager* levelChanger) { _levelChanger = levelChanger; }
  static void Describe(Engine::TypeBuilder<LoadNextLevelButton>& t);

 protected:
  void OnButtonClick() override {
    if (FlowManager* flow = _levelChanger.Get()) flow->NextLevel();
  }

 private:
  Engine::Ref<FlowManager> _levelChanger;
};
