#pragma once
// What a type's header needs to declare its authored fields without the builder itself:
//
//   static void Describe(Engine::TypeBuilder<Spinner>& t);   // defined in Spinner.cpp
//   template <> struct Engine::EnumNames<Direction> { ... };
//
// The builder's field traits read and write JSON, so TypeBuilder.h brings all of nlohmann/json;
// a header that only names the builder includes this one, and the .cpp that defines Describe (or
// registers the type) includes TypeRegistry.h.

#include <string_view>
#include <utility>

namespace Engine {

class TypeRegistry;
template <class T>
class TypeBuilder;
// Names of an enum's values for authored files (see TypeBuilder.h).
template <class E>
struct EnumNames;

}  // namespace Engine
