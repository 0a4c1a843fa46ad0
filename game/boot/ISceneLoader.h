#pragma once

#include <functional>
#include <string>

namespace CodeBase::Infrastructure {

class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;
  // Makes `name` the active scene (at once when it already is), then calls onLoaded (may be empty).
  virtual void Load(const std::string& name, std::function<void()> onLoaded) = 0;
};

}  // namespace CodeBase::Infrastructure
