#pragma once
// The interface through which registered injection methods obtain their dependencies. The DI
// module implements it; core only declares it so that the type registry can describe injection.

#include <memory>
#include <string_view>
#include <typeindex>

namespace Engine {

class IResolver {
 public:
  virtual ~IResolver() = default;
  // The instance bound to `type`. A missing binding throws ResolveError naming `type` and
  // `requester`.
  virtual std::shared_ptr<void> ResolveRaw(std::type_index type, std::string_view requester) = 0;

  template <class T>
  std::shared_ptr<T> Resolve(std::string_view requester) {
    return std::static_pointer_cast<T>(ResolveRaw(std::type_index(typeid(T)), requester));
  }
};

}  // namespace Engine
