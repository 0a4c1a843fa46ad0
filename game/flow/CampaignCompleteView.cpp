/*
 * Fills the two labels from the save on activation, so a window shown again picks up the current
 * numbers. The level list supplies the patient count, which bounds the star sum and gives its
 * maximum. The two labels are independent: either may be unset without stopping the other.
 */
#include "game/flow/CampaignCompleteView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/save/GameSaver.h"
#include "game/ui/FormattedText.h"

#include <fmt/format.h>

void CampaignCompleteView::OnActivate() {
  // Without a level list the count is 0, so the maximum shown is 0 as well.
  const int patients = _levels ? _levels->LevelCount() : 0;
  if (Engine::Ui::Text* stars = _stars.Get()) {
    const int total = GameSaver::Of(GetRuntime()).TotalStars(patients);
    // The format is an authored field, checked only when it runs; a bad one throws, and the label
    // then shows the raw text. With 10 patients and 24 stars the default gives "24 / 30".
    try {
      stars->SetText(fmt::format(fmt::runtime(_starsStr), total, patients * 3));
    } catch (const fmt::format_error& error) {
      if (!_formatReported)
        Engine::Log::Error("CampaignCompleteView '{}': the format \"{}\" does not read: {}", Name(), _starsStr,
                           error.what());
      _formatReported = true;
      stars->SetText(_starsStr);
    }
  }
  if (Engine::Ui::Text* round = _round.Get())
    DarirUreDuvideder::UserInterfaceManager::SetFormattedText(*round, _roundStr,
                                                              GameSaver::Of(GetRuntime()).Save().LevelProgress.Round,
                                                              "CampaignCompleteView '" + Name() + "'", _formatReported);
}

void CampaignCompleteView::Describe(Engine::TypeBuilder<CampaignCompleteView>& t) {
  t.Field("_stars", &CampaignCompleteView::_stars)
      .Field("_round", &CampaignCompleteView::_round)
      .Field("_starsStr", &CampaignCompleteView::_starsStr)
      .Field("_roundStr", &CampaignCompleteView::_roundStr);
  t.Inject(&CampaignCompleteView::Construct);
}
