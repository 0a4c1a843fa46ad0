#pragma once
// SDK stand-ins: local implementations of the services a phone build gets from third-party SDKs.
//   Analytics  progression and design events, appended to analytics.jsonl in the data folder
//   Publisher  ready-after-initialise and level notifications
//   Haptics    patterns and vibration through SDL rumble, always recorded
// Each is a service of its runtime (runtime.Service<T>()), records what it receives for tests,
// and forwards to a real SDK through its I...Backend interface when one is set. None keeps
// references to game objects; listeners are plain functions the caller keeps valid.

#include "engine/sdk/Analytics.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/Publisher.h"
