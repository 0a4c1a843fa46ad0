#pragma once
// Readable type names for error messages: the registered name when the type registry knows the
// type, otherwise the demangled compiler name.

#include <string>
#include <typeindex>

namespace Engine {
class TypeRegistry;
}

namespace Engine::Di {

// `registry` may be null (compiler names only).
[[nodiscard]] std::string TypeName(std::type_index type, const TypeRegistry* registry = nullptr);
// The compiler's name for a type, demangled where the platform can.
[[nodiscard]] std::string DemangledName(std::type_index type);

}  // namespace Engine::Di
