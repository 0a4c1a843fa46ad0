/*
 * Shows a number from the save as a badge. The base class owns the subscriptions, the visibility,
 * the text and the pop, while each derived badge supplies only Value, where 0 means hidden.
 * Refresh compares that value with the last one shown, so repeated events cost nothing.
 */
#include "game/flow/ProgressBadges.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/save/GameSaver.h"
#include "game/ui/FormattedText.h"

void ProgressBadge::OnStart() {
  if (_levelNotifier) {
    _levelNotifier->OnLevelStart.Add(this, &ProgressBadge::Refresh);
    if (_refreshOnComplete) _levelNotifier->OnLevelComplete.Add(this, &ProgressBadge::Refresh);
  }
  Refresh();
}

void ProgressBadge::OnDestroy() {
  if (_levelNotifier) {
    _levelNotifier->OnLevelStart.Remove(this, &ProgressBadge::Refresh);
    // Also runs for badges that never subscribed to completion, so it relies on Remove accepting a
    // handler that was not added.
    _levelNotifier->OnLevelComplete.Remove(this, &ProgressBadge::Refresh);
  }
}

void ProgressBadge::Refresh() {
  const int value = Value();
  if (value == _shown) return;
  // _shown starts at -1, which no badge's Value returns, so the first refresh gets past the
  // comparison above and is recognised here as the one that must not pop.
  const bool first = _shown < 0;
  _shown = value;
  if (Engine::SceneObject* badge = _badge.Get()) badge->SetActive(value > 0);
  if (Engine::Ui::Text* text = _text.Get())
    DarirUreDuvideder::UserInterfaceManager::SetFormattedText(*text, _str, value, "Badge '" + Name() + "'",
                                                              _formatReported);
  if (DarirUreDuvideder::Tweens::AbstractTween* pop = _pop.Get(); pop != nullptr && !first && value > 0)
    pop->Execute(true);
}

void ProgressBadge::Describe(Engine::TypeBuilder<ProgressBadge>& t) {
  t.Field("_badge", &ProgressBadge::_badge)
      .Field("_text", &ProgressBadge::_text)
      .Field("_str", &ProgressBadge::_str)
      .Field("_pop", &ProgressBadge::_pop);
  t.Inject(&ProgressBadge::Construct);
}

int RoundBadge::Value() const {
  const int round = GameSaver::Of(GetRuntime()).Save().LevelProgress.Round;
  return round >= 2 ? round : 0;
}

void RoundBadge::Describe(Engine::TypeBuilder<RoundBadge>& t) {
  t.Base<ProgressBadge>();
}

int MilestoneBadge::MilestoneFor(int treated) {
  // Integer division drops the remainder: 27 treated gives 27 / 10 = 2, then 20.
  return treated > 0 ? treated / PATIENTS_PER_MILESTONE * PATIENTS_PER_MILESTONE : 0;
}

int MilestoneBadge::Value() const {
  // The zero-based index of the current level equals the number of levels completed, so nothing is
  // added.
  return MilestoneFor(GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex);
}

void MilestoneBadge::Describe(Engine::TypeBuilder<MilestoneBadge>& t) {
  t.Base<ProgressBadge>();
}
