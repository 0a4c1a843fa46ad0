#pragma once
// TypeBuilder<T>: what a type's static Describe(TypeBuilder<T>&) uses to list its authored fields,
// its registered base and its injection method, and the field traits that read, copy and write
// each kind of field. Included by TypeRegistry.h; include that instead (or, in a header that only
// declares Describe, TypeBuilderFwd.h, which keeps nlohmann/json out of it).
//
// Field kinds (JSON in docs/authoring.md): bool; integer and floating types; std::string;
// Vec2/Vec3/Vec4; Quat ([x,y,z] Euler degrees or [x,y,z,w]); Color ([r,g,b(,a)] or "#RRGGBB(AA)");
// enums with an EnumNames<E> specialisation; std::vector of any of these; nested structs that have
// a static Describe; std::shared_ptr<A> for A derived from Asset (a path under assets/);
// Ref<SceneObject>, Ref<Transform> and Ref<C> for components C ("#id", "#id:TypeName", or a
// template path for its root). Anything else fails to compile.
//
// Describe must be public (or TypeBuilder<T> a friend): a Describe it cannot see is not called.

#include "engine/authoring/Authoring.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Names of an enum's values for authored files. Specialise it next to the enum:
//   template <> struct EnumNames<Direction> {
//     static constexpr std::pair<std::string_view, Direction> Values[] = {
//         {"Left", Direction::Left}, {"Right", Direction::Right}};
//   };
template <class E>
struct EnumNames;

namespace Detail {

template <class X>
inline constexpr bool ALWAYS_FALSE = false;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Values;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& builder) {
  T::Describe(builder);
};

template <class X>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class X>
struct IsSharedPtr : std::false_type {};
template <class X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};

Quat ReadQuat(const nlohmann::json& value, LoadContext& context);
Color ReadColor(const nlohmann::json& value, LoadContext& context);
// Reads a fixed-length array of numbers into `out`.
void ReadFloats(const nlohmann::json& value, float* out, std::size_t count, LoadContext& context);
nlohmann::json WriteFloats(const float* values, std::size_t count);
// Finds the component a reference names on `object` (`type` may be null); null when absent.
Component* FindComponentOf(const SceneObject& object, const TypeInfo* type, const TypeRegistry& registry);
[[noreturn]] void FailStructNotRegistered(LoadContext& context, const char* typeName);

template <class T>
constexpr TypeKind KindOf() {
  if constexpr (std::is_base_of_v<Component, T>) {
    return TypeKind::Component;
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    return TypeKind::Asset;
  } else {
    return TypeKind::Struct;
  }
}

}  // namespace Detail

// FieldTraits<X>: static Read(X&, json, LoadContext&), Copy(const X&, X&, CloneContext&),
// Write(const X&, SaveContext&) -> json. Specialise it for a new kind of field.
template <class X>
struct FieldTraits {
  static_assert(Detail::ALWAYS_FALSE<X>,
                "This field type cannot be authored. Supported: bool, integers, floats, std::string, "
                "Vec2/3/4, Quat, Color, enums with EnumNames<E>, std::vector<supported>, structs with a "
                "static Describe, std::shared_ptr<Asset type>, Ref<SceneObject>, Ref<Transform>, "
                "Ref<Component type>.");
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_boolean()) c.FailKind("a boolean", v);
    out = v.get<bool>();
  }
  static void Copy(const bool& from, bool& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const bool& v, SaveContext&) { return v; }
};

template <class X>
requires(std::is_integral_v<X> && !std::is_same_v<X, bool>) struct FieldTraits<X> {
  static void Read(X& out, const nlohmann::json& v, LoadContext& c) {
    using Limits = std::numeric_limits<X>;
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(Limits::max())) c.Fail(fmt::format("{} is out of range", u));
      out = static_cast<X>(u);
    } else if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<X>) {
        if (i < 0) c.Fail(fmt::format("{} is out of range", i));
        if (static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max()))
          c.Fail(fmt::format("{} is out of range", i));
      } else {
        if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max()))
          c.Fail(fmt::format("{} is out of range", i));
      }
      out = static_cast<X>(i);
    } else if (v.is_number_float()) {
      // The range first: converting a double outside 64 bits is undefined.
      const double d = v.get<double>();
      if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) c.Fail(fmt::format("{} is out of range", d));
      if (d != std::trunc(d)) c.FailKind("an integer", v);
      nlohmann::json asInteger = static_cast<std::int64_t>(d);
      Read(out, asInteger, c);
    } else {
      c.FailKind("an integer", v);
    }
  }
  static void Copy(const X& from, X& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const X& v, SaveContext&) { return v; }
};

template <class X>
requires std::is_floating_point_v<X>
struct FieldTraits<X> {
  static void Read(X& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_number()) c.FailKind("a number", v);
    const double d = v.get<double>();
    // A value the field cannot hold (1e308 for a float) is refused, not stored as infinity.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<X>::max()))
      c.Fail(fmt::format("{} is out of range", d));
    out = static_cast<X>(d);
  }
  static void Copy(const X& from, X& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const X& v, SaveContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_string()) c.FailKind("a string", v);
    out = v.get<std::string>();
  }
  static void Copy(const std::string& from, std::string& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const std::string& v, SaveContext&) { return v; }
};

template <class V>
requires(std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>) struct FieldTraits<V> {
  static void Read(V& out, const nlohmann::json& v, LoadContext& c) {
    float values[4] = {0, 0, 0, 0};
    Detail::ReadFloats(v, values, V::length(), c);
    for (int i = 0; i < V::length(); ++i) out[i] = values[i];
  }
  static void Copy(const V& from, V& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const V& v, SaveContext&) {
    float values[4] = {0, 0, 0, 0};
    for (int i = 0; i < V::length(); ++i) values[i] = v[i];
    return Detail::WriteFloats(values, V::length());
  }
};

template <>
struct FieldTraits<Quat> {
  static void Read(Quat& out, const nlohmann::json& v, LoadContext& c) { out = Detail::ReadQuat(v, c); }
  static void Copy(const Quat& from, Quat& to, CloneContext&) { to = from; }
  // Written as [x, y, z, w]: exact, where Euler angles would drift on a round trip.
  static nlohmann::json Write(const Quat& q, SaveContext&) {
    const float values[4] = {q.x, q.y, q.z, q.w};
    return Detail::WriteFloats(values, 4);
  }
};

template <>
struct FieldTraits<Color> {
  static void Read(Color& out, const nlohmann::json& v, LoadContext& c) { out = Detail::ReadColor(v, c); }
  static void Copy(const Color& from, Color& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const Color& col, SaveContext&) {
    const float values[4] = {col.R, col.G, col.B, col.A};
    return Detail::WriteFloats(values, 4);
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  static_assert(Detail::NamedEnum<E>, "An enum field needs an EnumNames<E> specialisation (see TypeBuilder.h)");
  using Underlying = std::underlying_type_t<E>;

  static void Read(E& out, const nlohmann::json& v, LoadContext& c) {
    if (v.is_string()) {
      const auto& name = v.get_ref<const std::string&>();
      for (const auto& [n, value] : EnumNames<E>::Values) {
        if (n == name) {
          out = value;
          return;
        }
      }
      std::string known;
      for (const auto& entry : EnumNames<E>::Values) {
        if (!known.empty()) known += ", ";
        known += entry.first;
      }
      c.Fail(fmt::format("unknown value '{}' (one of: {})", name, known));
    }
    if (v.is_number_integer() || v.is_number_unsigned()) {
      Underlying raw{};
      FieldTraits<Underlying>::Read(raw, v, c);
      out = static_cast<E>(raw);
      return;
    }
    c.FailKind("an enum name", v);
  }
  static void Copy(const E& from, E& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const E& v, SaveContext&) {
    for (const auto& [n, value] : EnumNames<E>::Values)
      if (value == v) return std::string(n);
    return static_cast<Underlying>(v);  // a value without a name (flag combinations)
  }
};

template <class X, class A>
struct FieldTraits<std::vector<X, A>> {
  static void Read(std::vector<X, A>& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_array()) c.FailKind("an array", v);
    std::vector<X, A> result(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldScope scope(c, i);
      if constexpr (std::is_same_v<X, bool>) {
        bool b = false;
        FieldTraits<bool>::Read(b, v[i], c);
        result[i] = b;
      } else {
        FieldTraits<X>::Read(result[i], v[i], c);
      }
    }
    // "#id" references inside the elements resolve later through pointers into this buffer;
    // a move keeps the buffer, so they stay valid.
    out = std::move(result);
  }
  static void Copy(const std::vector<X, A>& from, std::vector<X, A>& to, CloneContext& c) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
      if constexpr (std::is_same_v<X, bool>) {
        to[i] = static_cast<bool>(from[i]);
      } else {
        FieldTraits<X>::Copy(from[i], to[i], c);
      }
    }
  }
  static nlohmann::json Write(const std::vector<X, A>& v, SaveContext& c) {
    nlohmann::json array = nlohmann::json::array();
    for (std::size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<X, bool>) {
        array.push_back(static_cast<bool>(v[i]));
      } else {
        array.push_back(FieldTraits<X>::Write(v[i], c));
      }
    }
    return array;
  }
};

// Nested plain structs: a JSON object of the struct's registered fields.
template <class S>
requires(std::is_class_v<S>&& Detail::Describable<S> && !std::is_base_of_v<Component, S> &&
         !std::is_base_of_v<Asset, S> && !Detail::IsVector<S>::value) struct FieldTraits<S> {
  static const TypeInfo* Info(const TypeRegistry& registry) { return registry.template Find<S>(); }
  static void Read(S& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_object()) c.FailKind("an object", v);
    const TypeInfo* info = Info(c.Registry());
    if (info == nullptr) Detail::FailStructNotRegistered(c, typeid(S).name());
    ReadFields(*info, &out, v, c);
  }
  static void Copy(const S& from, S& to, CloneContext& c) {
    if constexpr (std::is_copy_assignable_v<S>) to = from;
    if (const TypeInfo* info = Info(c.Registry())) CopyFields(*info, &from, &to, c);
  }
  static nlohmann::json Write(const S& v, SaveContext& c) {
    nlohmann::json object = nlohmann::json::object();
    if (const TypeInfo* info = Info(c.Registry())) WriteFields(*info, &v, object, c);
    return object;
  }
};

// Asset references: one file is one object, so copies share it.
template <class A>
struct FieldTraits<std::shared_ptr<A>> {
  static_assert(std::is_base_of_v<Asset, A>, "A std::shared_ptr field must point at an Asset type");
  static void Read(std::shared_ptr<A>& out, const nlohmann::json& v, LoadContext& c) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) c.FailKind("an asset path or null", v);
    std::shared_ptr<Asset> asset = c.LoadAsset(v.get<std::string>(), std::type_index(typeid(A)));
    auto typed = std::dynamic_pointer_cast<A>(asset);
    if (!typed) c.Fail(fmt::format("asset '{}' is not of the field's type", v.get<std::string>()));
    out = std::move(typed);
  }
  static void Copy(const std::shared_ptr<A>& from, std::shared_ptr<A>& to, CloneContext&) { to = from; }
  static nlohmann::json Write(const std::shared_ptr<A>& v, SaveContext&) {
    return SaveContext::AssetReference(v.get());
  }
};

// References to objects and components: "#id", "#id:TypeName", a template path, or null.
template <class T>
struct FieldTraits<Ref<T>> {
  static_assert(std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform> || std::is_base_of_v<Component, T>,
                "A Ref field must point at SceneObject, Transform or a Component type");

  static void Read(Ref<T>& out, const nlohmann::json& v, LoadContext& c) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    if (!v.is_string()) c.FailKind("a reference (\"#id\", \"#id:Type\", a template path) or null", v);
    out.Reset();
    Ref<T>* field = &out;
    c.ReadReference(v.get<std::string>(), [field](const LoadContext::Target& target, LoadContext& ctx) {
      if constexpr (std::is_same_v<T, SceneObject>) {
        if (target.ComponentType != nullptr)
          ctx.Fail(
              fmt::format("a reference to an object takes no component type (got '{}')", target.ComponentType->Name));
        *field = Ref<T>(target.Object);
      } else if constexpr (std::is_same_v<T, Transform>) {
        *field = Ref<T>(&target.Object->GetTransform());
      } else {
        Component* component = nullptr;
        if (target.ComponentType != nullptr) {
          component = Detail::FindComponentOf(*target.Object, target.ComponentType, ctx.Registry());
          if (component == nullptr)
            ctx.Fail(fmt::format("object '{}' has no {} component", target.Object->Name(), target.ComponentType->Name));
          T* typed = dynamic_cast<T*>(component);
          if (typed == nullptr)
            ctx.Fail(fmt::format("component {} does not fit this reference", target.ComponentType->Name));
          *field = Ref<T>(typed);
        } else {
          T* typed = target.Object->template GetComponent<T>();
          if (typed == nullptr) {
            const TypeInfo* info = ctx.Registry().template Find<T>();
            ctx.Fail(fmt::format("object '{}' has no {} component", target.Object->Name(),
                                 info != nullptr ? info->Name : std::string("matching")));
          }
          *field = Ref<T>(typed);
        }
      }
    });
  }

  static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& c) {
    T* target = from.Get();
    if (target == nullptr) {
      to = from;  // empty or dead: keep it as it is
      return;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      to = Ref<T>(c.Remap(target));
    } else if constexpr (std::is_same_v<T, Transform>) {
      to = Ref<T>(&c.Remap(&target->Owner())->GetTransform());
    } else {
      Component* mapped = c.Remap(static_cast<Component*>(target));
      T* typed = dynamic_cast<T*>(mapped);
      to = Ref<T>(typed != nullptr ? typed : target);
    }
  }

  static nlohmann::json Write(const Ref<T>& v, SaveContext& c) {
    T* target = v.Get();
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return c.Reference(target, nullptr);
    } else if constexpr (std::is_same_v<T, Transform>) {
      return c.Reference(&target->Owner(), nullptr);
    } else {
      return c.Reference(&target->Owner(), target);
    }
  }
};

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : _registry(&registry), _info(&info) {}

  // Names the registered base whose fields and injection method this type inherits.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    const TypeInfo* base = _registry->template Find<B>();
    if (base == nullptr) {
      Log::Error("type '{}': base type is not registered yet (register bases first)", _info->Name);
      return *this;
    }
    _info->BaseType = base;
    _info->ToBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }

  // An authored field under its JSON key. Registering a key again replaces the earlier field.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field: the member must belong to T or one of its bases");
    return AddField<F>(
        std::move(name), [member](auto& instance) -> auto& { return instance.*member; });
  }

  // A field of a member object, authored flat under the owner's own key: a helper several types
  // hold (their idle hint, say) keeps the names each of them had authored before.
  template <class F, class M, class C>
  TypeBuilder& Field(std::string name, M C::*holder, F M::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field: the holder must belong to T or one of its bases");
    return AddField<F>(
        std::move(name), [ holder, member ](auto& instance) -> auto& { return (instance.*holder).*member; });
  }

  // The injection method: each parameter (std::shared_ptr<X>, X& or X*) is resolved as X, in
  // parameter order, with this type's name as the requester.
  template <class C, class... Args>
  TypeBuilder& Inject(void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<C, T>, "Inject: the method must belong to T or one of its bases");
    std::string requester = _info->Name;
    _info->Inject = [method, requester](void* instance, IResolver& resolver) {
      // Braced initialisation resolves left to right, so services are created in parameter order.
      std::tuple<std::shared_ptr<typename Arg<Args>::Type>...> resolved{
          resolver.template Resolve<typename Arg<Args>::Type>(requester)...};
      std::apply(
          [&](auto&... services) { (static_cast<T*>(instance)->*method)(Arg<Args>::Pass(services, requester)...); },
          resolved);
    };
    return *this;
  }

  // Asset types: files with one of `extensions` (no dot, any case: {"png", "svg"}) are made by
  // `loader` rather than read as JSON. The loader decides identity beyond the cache (a library
  // that hands the same object to code asking directly); the cache keeps one object per path.
  TypeBuilder& LoadsFiles(std::vector<std::string> extensions, AssetFileLoader loader) {
    static_assert(std::is_base_of_v<Asset, T>, "LoadsFiles is for Asset types");
    for (auto& e : extensions)
      for (auto& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    _info->FileExtensions = std::move(extensions);
    _info->LoadFile = std::move(loader);
    return *this;
  }
  // Asset types that read their own JSON document (nested formats that are not a field list).
  TypeBuilder& ReadsJson(AssetJsonReader reader) {
    static_assert(std::is_base_of_v<Asset, T>, "ReadsJson is for Asset types");
    _info->ReadJson = std::move(reader);
    return *this;
  }

  [[nodiscard]] TypeInfo& Info() const { return *_info; }

 private:
  // `access` maps a T (const or not) to the field inside it.
  template <class F, class Access>
  TypeBuilder& AddField(std::string name, Access access) {
    using Traits = FieldTraits<F>;
    FieldInfo field;
    field.Name = std::move(name);
    field.Read = [access](void* instance, const nlohmann::json& value, LoadContext& context) {
      Traits::Read(access(*static_cast<T*>(instance)), value, context);
    };
    field.Copy = [access](const void* from, void* to, CloneContext& context) {
      Traits::Copy(access(*static_cast<const T*>(from)), access(*static_cast<T*>(to)), context);
    };
    field.Write = [access](const void* instance, SaveContext& context) -> nlohmann::json {
      return Traits::Write(access(*static_cast<const T*>(instance)), context);
    };
    for (auto& existing : _info->Fields) {
      if (existing.Name == field.Name) {
        existing = std::move(field);
        return *this;
      }
    }
    _info->Fields.push_back(std::move(field));
    return *this;
  }

  template <class P>
  struct Arg {
    static_assert(Detail::ALWAYS_FALSE<P>, "Inject parameters must be std::shared_ptr<X>, X& or X*");
  };
  template <class P>
  requires Detail::IsSharedPtr<std::remove_cvref_t<P>>::value struct Arg<P> {
    using Type = std::remove_const_t<typename std::remove_cvref_t<P>::element_type>;
    static std::shared_ptr<Type> Pass(std::shared_ptr<Type>& s, const std::string&) { return s; }
  };
  template <class P>
  requires(std::is_lvalue_reference_v<P> && !Detail::IsSharedPtr<std::remove_cvref_t<P>>::value) struct Arg<P> {
    using Type = std::remove_cvref_t<P>;
    static Type& Pass(std::shared_ptr<Type>& s, const std::string& requester) {
      if (!s) throw AuthoringError(fmt::format("{}: a required dependency resolved to nothing", requester));
      return *s;
    }
  };
  template <class P>
  requires std::is_pointer_v<P>
  struct Arg<P> {
    using Type = std::remove_cv_t<std::remove_pointer_t<P>>;
    static Type* Pass(std::shared_ptr<Type>& s, const std::string&) { return s.get(); }
  };

  TypeRegistry* _registry;
  TypeInfo* _info;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  static_assert(std::is_class_v<T>, "Only classes can be registered");
  constexpr TypeKind KIND = Detail::KindOf<T>();
  TypeInfo& info = Prepare(std::move(name), std::type_index(typeid(T)), KIND);
  if constexpr (KIND == TypeKind::Component) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.CreateComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.FromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
  } else if constexpr (KIND == TypeKind::Asset) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.CreateAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    info.FromAsset = [](Asset* a) -> void* { return dynamic_cast<T*>(a); };
  }
  TypeBuilder<T> builder(*this, info);
  if constexpr (Detail::Describable<T>) T::Describe(builder);
  return builder;
}

}  // namespace Engine
