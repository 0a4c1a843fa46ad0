#pragma once
// The error of a failed resolution: a missing binding, a dependency cycle, a type the container
// cannot construct. The message names the type asked for and who asked for it.

#include <stdexcept>
#include <string>

namespace Engine::Di {

class ResolveError : public std::runtime_error {
 public:
  explicit ResolveError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine::Di
