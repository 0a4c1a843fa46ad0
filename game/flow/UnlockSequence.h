#pragma once
// The pictures the first levels unlock, one per level in play order: entry k is unlocked by
// completing the level with index k. Levels beyond the list unlock nothing.

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

class UnlockSequence : public Engine::Asset {
 public:
  std::vector<std::shared_ptr<Engine::Sprite>> Icons;

  static void Describe(Engine::TypeBuilder<UnlockSequence>& t) { t.Field("Icons", &UnlockSequence::Icons); }
};
