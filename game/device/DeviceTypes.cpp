// Authored types of the device settings: the sound player and its installer, time scale, frame
// rate, multi-touch, self-collisions and the objects kept across loads.
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Container.h"
#include "game/device/AudioManager.h"
#include "game/device/AudioManagerInstaller.h"
#include "game/device/DisableSelfCollisions.h"
#include "game/device/DontDestroyOnLoad.h"
#include "game/device/FPSLocker.h"
#include "game/device/MultitouchSwitcher.h"
#include "game/device/TimeScaleEnabler.h"

void RegisterDeviceTypes(Engine::TypeRegistry& registry) {
  registry.Register<AudioClipVolumePair>("AudioClipVolumePair");
  registry.Register<AudioManager>("AudioManager");
  registry.Register<AudioManagerInstaller>("AudioManagerInstaller").Base<Engine::Di::ComponentInstaller>();
  registry.Register<TimeScaleEnabler>("TimeScaleEnabler");
  registry.Register<FPSLocker>("FPSLocker");
  registry.Register<MultitouchSwitcher>("MultitouchSwitcher");
  registry.Register<DisableSelfCollisions>("DisableSelfCollisions");
  registry.Register<DarirUreDuvideder::Utilities::DontDestroyOnLoad>("DontDestroyOnLoad");
}
