/*
 * Turns a type_index into text for people. The registry's name wins, the demangled compiler name
 * comes next, and the raw compiler name is left when demangling is unavailable or fails.
 */
#include "engine/di/TypeName.h"

#include "engine/authoring/TypeRegistry.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace Engine::Di {

std::string DemangledName(std::type_index type) {
#if defined(__GNUC__) || defined(__clang__)
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && name) {
    // The standard string's full spelling says nothing more and buries the message.
    std::string text = name.get();
    const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    // Searching again from the replaced spot shortens repeated occurrences too, as in a map from
    // string to string.
    for (std::size_t at = text.find(longString); at != std::string::npos; at = text.find(longString, at))
      text.replace(at, longString.size(), "std::string");
    return text;
  }
#endif
  return type.name();
}

std::string TypeName(std::type_index type, const TypeRegistry* registry) {
  if (registry != nullptr) {
    if (const TypeInfo* info = registry->Find(type)) return info->Name;
  }
  return DemangledName(type);
}

}  // namespace Engine::Di
