#pragma once
// Makes its object's root survive scene loads (moved to the persistent scene on creation).

#include "engine/core/Component.h"

namespace DarirUreDuvideder::Utilities {

class DontDestroyOnLoad : public Engine::Component {
 protected:
  void OnCreate() override;
};

}  // namespace DarirUreDuvideder::Utilities
