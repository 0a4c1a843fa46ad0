#pragma once
// The "Campaign complete" window's numbers, written each time the window is shown: the stars the
// save keeps (each patient's best) added up over the level list, out of three a patient
// ("{0} / {1}"), and the round the campaign goes on with ("Round {0} begins").

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelShifter.h"

#include <memory>
#include <string>

class CampaignCompleteView : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelShifter> levels) { _levels = std::move(levels); }

  static void Describe(Engine::TypeBuilder<CampaignCompleteView>& t);

 protected:
  void OnActivate() override;

 private:
  std::shared_ptr<LevelShifter> _levels;
  Engine::Ref<Engine::Ui::Text> _stars;
  Engine::Ref<Engine::Ui::Text> _round;  // optional
  std::string _starsStr = "{0} / {1}";
  std::string _roundStr = "Round {0} begins";
  bool _formatReported = false;
};
