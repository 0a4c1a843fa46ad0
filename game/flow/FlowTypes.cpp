// Authored types of the level flow and the camera positions.
#include "engine/authoring/TypeRegistry.h"
#include "game/flow/CameraPosition.h"
#include "game/flow/CameraPositionActivator.h"
#include "game/flow/CampaignCompleteView.h"
#include "game/flow/CoinFlight.h"
#include "game/flow/EndLevelListener.h"
#include "game/flow/FirstTimeTutorials.h"
#include "game/flow/FlowManager.h"
#include "game/flow/HowToPlayButton.h"
#include "game/flow/IdlePrompt.h"
#include "game/flow/LevelReward.h"
#include "game/flow/LevelStateView.h"
#include "game/flow/LevelTransitionSequence.h"
#include "game/flow/LevelView.h"
#include "game/flow/Levels.h"
#include "game/flow/LoadNextLevelButton.h"
#include "game/flow/LookAtCamera.h"
#include "game/flow/LoopTutorial.h"
#include "game/flow/NewItemView.h"
#include "game/flow/OperationPositions.h"
#include "game/flow/ProgressBadges.h"
#include "game/flow/RewardLabel.h"
#include "game/flow/ServicesInstaller.h"
#include "game/flow/UnlockSequence.h"

void CameraPosition::Describe(Engine::TypeBuilder<CameraPosition>& t) {
  t.Inject(&CameraPosition::Construct);
}
// Adds only the link to CameraPosition, whose description carries the injected Construct;
// RightHandCamera does the same, so the two descriptions differ by type alone.
void DefaultCameraPosition::Describe(Engine::TypeBuilder<DefaultCameraPosition>& t) {
  t.Base<CameraPosition>();
}
void RightHandCamera::Describe(Engine::TypeBuilder<RightHandCamera>& t) {
  t.Base<CameraPosition>();
}

// Exposes the two cameras and the zoom time to authoring. FlowManager awaits this component's
// ZoomIn before it starts the first level.
void LevelTransitionSequence::Describe(Engine::TypeBuilder<LevelTransitionSequence>& t) {
  t.Field("_operationCamera", &LevelTransitionSequence::_operationCamera)
      .Field("_overviewCamera", &LevelTransitionSequence::_overviewCamera)
      .Field("_zoomDuration", &LevelTransitionSequence::_zoomDuration);
}

// Registers the flow's types under strings equal to their class names. Register is a template over
// the type, so each class must be declared by one of the headers above, and a new type needs its
// own line here to be known to the registry.
void RegisterFlowTypes(Engine::TypeRegistry& registry) {
  registry.Register<CameraPosition>("CameraPosition");
  registry.Register<DefaultCameraPosition>("DefaultCameraPosition");
  registry.Register<RightHandCamera>("RightHandCamera");
  registry.Register<RightHandPosition>("RightHandPosition");
  registry.Register<LevelTransitionSequence>("LevelTransitionSequence");
  registry.Register<LookAtCamera>("LookAtCamera");
  registry.Register<Levels>("Levels");
  registry.Register<FlowManager>("FlowManager");
  // The base is given at registration: an asset installer here, where GameSceneBindings further
  // down is a component installer.
  registry.Register<ServicesInstaller>("ServicesInstaller").Base<Engine::Di::AssetInstaller>();
  registry.Register<LevelView>("LevelView");
  registry.Register<LoadNextLevelButton>("LoadNextLevelButton");
  registry.Register<LevelStateView>("LevelStateView");
  registry.Register<GameSceneBindings>("GameSceneBindings").Base<Engine::Di::ComponentInstaller>();
  registry.Register<ItemUnlock>("ItemUnlock");
  registry.Register<UnlockSequence>("UnlockSequence");
  registry.Register<EndLevelListener>("EndLevelListener");
  registry.Register<NewItemView>("NewItemView");
  registry.Register<CampaignCompleteView>("CampaignCompleteView");
  registry.Register<ProgressBadge>("ProgressBadge");
  registry.Register<RoundBadge>("RoundBadge");
  registry.Register<MilestoneBadge>("MilestoneBadge");
  // The two views registered after it hold no link to LevelReward; they look it up in the scene
  // when they are activated.
  registry.Register<LevelReward>("LevelReward");
  registry.Register<LevelRewardView>("LevelRewardView");
  registry.Register<LevelStarsView>("LevelStarsView");
  registry.Register<CoinFlight>("CoinFlight");
  registry.Register<RewardLabel>("RewardLabel");
  registry.Register<LoopTutorial>("LoopTutorial");
  // A plain struct and not a component: it is the element type of the list of windows that
  // FirstTimeTutorials holds.
  registry.Register<KindTutorial>("KindTutorial");
  registry.Register<FirstTimeTutorials>("FirstTimeTutorials");
  registry.Register<IdlePrompt>("IdlePrompt");
  // HowToPlayButton::Describe names the same base, so a change of base class has to be made in
  // both places.
  registry.Register<HowToPlayButton>("HowToPlayButton").Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>();
}

// Like HowToPlayButton, it describes only a base and an injected Construct, with no authored field
// of its own.
void LoadNextLevelButton::Describe(Engine::TypeBuilder<LoadNextLevelButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>();
  t.Inject(&LoadNextLevelButton::Construct);
}
