#pragma once
// Switches multi-touch input on or off (_enable; off by default, so only one finger is tracked)
// every time its object becomes active. The switch is process-wide: the last one set wins.

#include "engine/core/Component.h"

class MultitouchSwitcher : public Engine::Component {
 public:
  static void Describe(auto& t) { t.Field("_enable", &MultitouchSwitcher::_enable); }

 protected:
  void OnActivate() override;

 private:
  bool _enable = false;
};
