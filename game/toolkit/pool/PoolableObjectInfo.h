#pragma once
// The pool's mark on every instance it makes: which pool (data asset) the object goes back to.
// An object without it is not pooled when returned.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/toolkit/pool/PoolableObjectData.h"

#include <memory>

namespace DarirUreDuvideder::ObjectPool {

class PoolableObjectInfo : public Engine::Component {
 public:
  std::shared_ptr<PoolableObjectData> Data;

  static void Describe(Engine::TypeBuilder<PoolableObjectInfo>& t);
};

}  // namespace DarirUreDuvideder::ObjectPool
