#pragma once
// Shows the game scene's buttons that belong to the state of the level flow: the start button
// before the first level, the in-level controls while a level is played, the next-level button
// once it is complete and the end-of-level window (when the scene has one) has been shown and
// closed. Nothing of these shows while a zoom or a slide runs, nor while the level ends.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/flow/EndLevelListener.h"
#include "game/flow/FlowManager.h"

#include <vector>

class LevelStateView : public Engine::Component {
 public:
  enum class State { NotStarted, Moving, Playing, Ending, Complete };

  void Construct(FlowManager* flowManager) { _flowManager = flowManager; }
  [[nodiscard]] State Current() const { return _state; }

  static void Describe(Engine::TypeBuilder<LevelStateView>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  [[nodiscard]] State Read() const;
  void Apply();

  std::vector<Engine::Ref<Engine::SceneObject>> _beforeStart;
  std::vector<Engine::Ref<Engine::SceneObject>> _whilePlaying;
  std::vector<Engine::Ref<Engine::SceneObject>> _whenComplete;
  Engine::Ref<FlowManager> _flowManager;
  Engine::Ref<EndLevelListener> _endLevelListener;  // optional
  State _state = State::NotStarted;
};
