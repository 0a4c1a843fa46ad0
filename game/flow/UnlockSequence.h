#pragma once
// The pictures the first levels unlock, one per level in play order: entry k is unlocked by
// completing the level with index k. Levels beyond the list, and levels whose entry is null,
// unlock nothing, so a long campaign can unlock an item every few levels.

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
