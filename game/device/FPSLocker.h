#pragma once
// Asks the host for _targetFPS frames per second (60 by default) on the first frame. Inside an
// authoring editor it does so only with _enableInEditor; this engine has no editor, so it always
// does.

#include "engine/core/Component.h"

class FPSLocker : public Engine::Component {
 public:
  static void Describe(auto& t) {
    t.Field("_targetFPS", &FPSLocker::_targetFPS).Field("_enableInEditor", &FPSLocker::_enableInEditor);
  }

 protected:
  void OnStart() override;

 private:
  int _targetFPS = 60;
  bool _enableInEditor = false;
};
