#pragma once
// The start button of the game scene: zooms onto the patient and starts the first level (a second
// press while that runs is ignored by the flow).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "game/flow/FlowManager.h"
#include "game/ui/AbstractButton.h"

class StartButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  void Construct(FlowManager* flowManager) { _flowManager = flowManager; }
  static void Describe(Engine::TypeBuilder<StartButton>& t);

 protected:
  void OnButtonClick() override {
    if (FlowManager* flow = _flowManager.Get()) flow->InitFirstLevel();
  }

 private:
  Engine::Ref<FlowManager> _flowManager;
};
