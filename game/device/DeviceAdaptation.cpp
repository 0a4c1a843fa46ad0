// The small scene components that adapt the game to the device: time scale, frame rate,
// multi-touch, self-collisions and surviving scene loads.
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/device/DisableSelfCollisions.h"
#include "game/device/DontDestroyOnLoad.h"
#include "game/device/FPSLocker.h"
#include "game/device/MultitouchSwitcher.h"
#include "game/device/TimeScaleEnabler.h"

#include <vector>

// Both handlers set fixed authored values and do not restore the scale found on activation, so
// with several of these components the last call wins.
void TimeScaleEnabler::OnActivate() {
  Engine::Time::SetTimeScale(_enableTimeScale);
}
void TimeScaleEnabler::OnDeactivate() {
  Engine::Time::SetTimeScale(_disableTimeScale);
}

void FPSLocker::OnStart() {
  // In an editor the frame rate is left as it is unless the component opts in.
  if (Engine::Application::IsEditor() && !_enableInEditor) return;
  Engine::Application::SetTargetFrameRate(_targetFPS);
}

void MultitouchSwitcher::OnActivate() {
  Engine::Input::SetMultiTouchEnabled(_enable);
}

void DisableSelfCollisions::OnCreate() {
  std::vector<Engine::Collider*> colliders;
  GetComponentsInChildren<Engine::Collider>(colliders);
  // Starting j at i + 1 visits each pair once and never pairs a collider with itself: 4 colliders
  // give 6 calls. Colliders added after creation are not covered.
  for (std::size_t i = 0; i < colliders.size(); ++i)
    for (std::size_t j = i + 1; j < colliders.size(); ++j)
      Engine::Physics::IgnoreCollision(*colliders[i], *colliders[j]);
}

namespace DarirUreDuvideder::Utilities {
// The whole owning object is kept, not just this component.
void DontDestroyOnLoad::OnCreate() {
  Engine::SceneManager::KeepAcrossLoads(Owner());
}
}  // namespace DarirUreDuvideder::Utilities
