#pragma once
// How a TemplateRef field is authored: a template path or null. The file must exist when the
// naming file is read; its content is read at the first Get (TemplateRef.h). Include this beside
// TypeRegistry.h where a type with such a field is described.

#include "engine/authoring/TemplateRef.h"
#include "engine/authoring/TypeBuilder.h"

namespace Engine {

namespace Detail {
void ReadTemplatePath(TemplateRefBase& out, const nlohmann::json& value, LoadContext& context);
}

template <class T>
struct FieldTraits<TemplateRef<T>> {
  static_assert(std::is_base_of_v<Component, T>, "A TemplateRef field must point at a Component type");
  static void Read(TemplateRef<T>& out, const nlohmann::json& v, LoadContext& c) {
    Detail::ReadTemplatePath(out, v, c);
  }
  static void Copy(const TemplateRef<T>& from, TemplateRef<T>& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const TemplateRef<T>& v, SaveContext&) {
    if (v.Path().empty()) return nullptr;
    return v.Path();
  }
};

}  // namespace Engine
