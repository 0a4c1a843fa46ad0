#pragma once
// Badges of the hub that follow the saved progress, refreshed when the scene starts and at every
// level start:
//   RoundBadge: "Round 2" beside the level label once the campaign goes round again; hidden in
//     the first round. It changes with the level label, as the next round's first level starts.
//   MilestoneBadge: every ten patients treated a milestone (10, 20, 30 ...); the badge shows the
//     last one reached, hidden before the first. It also refreshes as a level completes (after
//     the save has recorded it), so a milestone shows the moment it is reached.
// Each shows or hides its _badge object, writes its number into _text through _str, and plays
// _pop (a tween, optional) when the number changes during play, not when the scene starts.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/level/LevelNotifier.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>
#include <string>

class ProgressBadge : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier) { _levelNotifier = std::move(levelNotifier); }
  void Refresh();
  // The number the badge shows; 0 hides it.
  [[nodiscard]] virtual int Value() const = 0;

  static void Describe(Engine::TypeBuilder<ProgressBadge>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

  std::string _str = "{0}";
  bool _refreshOnComplete = false;

 private:
  std::shared_ptr<LevelNotifier> _levelNotifier;
  Engine::Ref<Engine::SceneObject> _badge;
  Engine::Ref<Engine::Ui::Text> _text;
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _pop;
  int _shown = -1;  // the number shown; -1 before the first refresh
  bool _formatReported = false;
};

class RoundBadge : public ProgressBadge {
 public:
  RoundBadge() { _str = "Round {0}"; }
  [[nodiscard]] int Value() const override;
  static void Describe(Engine::TypeBuilder<RoundBadge>& t);
};

class MilestoneBadge : public ProgressBadge {
 public:
  static constexpr int PATIENTS_PER_MILESTONE = 10;
  // The last milestone reached after `treated` patients: 0, 10, 20 ...
  MilestoneBadge() { _refreshOnComplete = true; }
  [[nodiscard]] static int MilestoneFor(int treated);
  [[nodiscard]] int Value() const override;
  static void Describe(Engine::TypeBuilder<MilestoneBadge>& t);
};
