#pragma once
// Sets the game's time scale while its object is active: enableTimeScale on activation (0 by
// default, so a pause panel stops game time while it shows) and disableTimeScale on deactivation
// (1 by default). The time scale is process-wide: the last component to set it wins.

#include "engine/core/Component.h"

class TimeScaleEnabler : public Engine::Component {
 public:
  static void Describe(auto& t) {
    t.Field("enableTimeScale", &TimeScaleEnabler::_enableTimeScale)
        .Field("disableTimeScale", &TimeScaleEnabler::_disableTimeScale);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float _enableTimeScale = 0;
  float _disableTimeScale = 1;
};
