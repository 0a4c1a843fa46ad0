#pragma once
// Base of everything a Ref<T> can point at that has its own lifetime: scene objects and
// components. It carries the LifeBlock that Refs share.

#include "engine/core/Ref.h"

namespace Engine {

class Object {
 public:
  Object() : _life(new LifeBlock()) {}
  virtual ~Object() {
    _life->Alive = false;
    _life->Release();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] LifeBlock* GetLifeBlock() const { return _life; }
  // True from the moment Destroy is called (memory is freed at the end of the frame).
  [[nodiscard]] bool IsDestroyed() const { return !_life->Alive; }

 protected:
  void MarkDestroyed() { _life->Alive = false; }

 private:
  LifeBlock* _life;
};

}  // namespace Engine
