/*
 * Carries out the reading, cloning and saving of authored data on top of the registered TypeInfo.
 * While a file is read, LoadContext follows the current object, component and field path, so that
 * Fail can put the place in front of each message. ReadFields, CopyFields and WriteFields walk a
 * type and its bases and hand each field the context it needs. References to objects in the same
 * file are queued by ReadReference and applied by ResolveReferences, which must run after the
 * file's objects are added. The Detail helpers turn JSON values into numbers, rotations and
 * colours, or find a component.
 */
#include "engine/authoring/Authoring.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeRegistry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {

// --- LoadContext ---------------------------------------------------------------------------------

LoadContext::LoadContext(std::string file, const TypeRegistry& registry, AssetCache* assets)
    : _file(std::move(file)), _registry(&registry), _assets(assets) {}

// Component and field path belong to the previous object, so they are cleared; otherwise an error
// in this object would name them.
void LoadContext::SetObject(std::string id, std::string name) {
  _objectId = std::move(id);
  _objectName = std::move(name);
  _component.clear();
  _fields.clear();
}

void LoadContext::SetComponent(std::string typeName) {
  _component = std::move(typeName);
  _fields.clear();
}

void LoadContext::ClearObject() {
  _objectId.clear();
  _objectName.clear();
  _component.clear();
  _fields.clear();
}

void LoadContext::PushField(std::string_view name) {
  _fields.emplace_back(name);
}
void LoadContext::PushIndex(std::size_t index) {
  _fields.push_back(fmt::format("[{}]", index));
}
// Popping an empty path is allowed, because SetObject, SetComponent and ClearObject can empty it
// while a FieldScope is still open.
void LoadContext::PopField() {
  if (!_fields.empty()) _fields.pop_back();
}

std::string LoadContext::Location() const {
  std::string text = _file;
  if (!_objectId.empty() || !_objectName.empty()) {
    text += fmt::format(": object '{}'", _objectId);
    if (!_objectName.empty()) text += fmt::format(" ({})", _objectName);
  }
  if (!_component.empty()) text += fmt::format(", component {}", _component);
  if (!_fields.empty()) {
    std::string path;
    // Names are joined with dots and an index follows its name directly: "_items", "[2]", "_b"
    // gives "_items[2]._b".
    for (const auto& f : _fields) {
      if (!path.empty() && f.front() != '[') path += '.';
      path += f;
    }
    text += fmt::format(", field '{}'", path);
  }
  return text;
}

void LoadContext::Fail(std::string_view message) const {
  throw AuthoringError(fmt::format("{}: {}", Location(), message));
}

void LoadContext::FailKind(std::string_view expected, const nlohmann::json& got) const {
  Fail(fmt::format("expected {}, got {}", expected, got.type_name()));
}

// Keeps a plain pointer, so the object must outlive the context's use of it. A second object with
// the same id replaces the first; HasObject can be asked beforehand.
void LoadContext::AddObject(const std::string& id, SceneObject& object) {
  _objects[id] = &object;
}

SceneObject* LoadContext::FindObject(const std::string& id) const {
  auto it = _objects.find(id);
  return it == _objects.end() ? nullptr : it->second;
}

void LoadContext::ReadReference(const std::string& text, ReferenceApply apply) {
  // Must come before front(), which needs at least one character.
  if (text.empty()) Fail("empty reference (use null for none)");
  if (text.front() != '#') {
    // A template: the reference points at its prototype root, which lives as long as the cache.
    std::shared_ptr<Asset> asset = LoadAsset(text, std::type_index(typeid(Prefab)));
    auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
    if (!prefab || prefab->Root() == nullptr) Fail(fmt::format("'{}' is not an object template", text));
    apply(Target{prefab->Root(), nullptr}, *this);
    return;
  }
  // Splits at the first colon: "#door:Lamp" gives the id "door" and the type "Lamp". "#door:"
  // fails for its missing type and "#:Lamp" for its missing id.
  std::string body = text.substr(1);
  std::string typeName;
  if (auto colon = body.find(':'); colon != std::string::npos) {
    typeName = body.substr(colon + 1);
    body.resize(colon);
    if (typeName.empty()) Fail(fmt::format("reference '{}' names no component type after ':'", text));
    // The type is checked now although the object is looked up later, so a bad name fails while
    // the reader is still at the field.
    const TypeInfo* type = _registry->Find(typeName);
    if (type == nullptr) Fail(fmt::format("reference '{}': unknown type '{}'", text, typeName));
    if (type->Kind != TypeKind::Component)
      Fail(fmt::format("reference '{}': '{}' is not a component type", text, typeName));
  }
  if (body.empty()) Fail(fmt::format("reference '{}' names no object id", text));
  // Stores a copy of the current location, because the reader will have moved on when the
  // reference is applied.
  _pending.push_back(Pending{Where{_objectId, _objectName, _component, _fields}, std::move(body), std::move(typeName),
                             std::move(apply)});
}

void LoadContext::ResolveReferences() {
  // Applying a reference never adds another, but take the list so a throw leaves it consumed.
  std::vector<Pending> pending = std::move(_pending);
  _pending.clear();
  for (auto& p : pending) {
    // Puts back the place where the reference was read, so a failure here or inside Apply names
    // that field and not the end of the file.
    _objectId = p.At.ObjectId;
    _objectName = p.At.ObjectName;
    _component = p.At.Component;
    _fields = p.At.Fields;
    SceneObject* object = FindObject(p.Id);
    if (object == nullptr) Fail(fmt::format("dangling reference '#{}': no object with that id in this file", p.Id));
    // A null component type means that the reference named none; choosing a component is then up
    // to Apply.
    Target target{object, p.TypeName.empty() ? nullptr : _registry->Find(p.TypeName)};
    p.Apply(target, *this);
  }
  // Reached only when every reference was applied, so later errors do not name the last one's
  // field.
  ClearObject();
}

std::shared_ptr<Asset> LoadContext::LoadAsset(const std::string& path, std::type_index type) {
  if (_assets == nullptr) Fail(fmt::format("cannot load '{}': no asset cache", path));
  try {
    return _assets->LoadOrThrow(path, type);
  } catch (const AuthoringError& e) {
    // Wraps the inner error in this file's location. When a scene's field names a broken asset,
    // the message gives the scene and field first, then the asset's own error.
    Fail(e.what());
  }
}

// --- CloneContext / SaveContext ------------------------------------------------------------------

SceneObject* CloneContext::Remap(SceneObject* original) const {
  // Null comes back as null, since Map takes references and so never stores a null key.
  auto it = _objects.find(original);
  return it == _objects.end() ? original : it->second;
}

Component* CloneContext::Remap(Component* original) const {
  auto it = _components.find(original);
  return it == _components.end() ? original : it->second;
}

const std::string* SaveContext::IdOf(const SceneObject& object) const {
  auto it = _ids.find(&object);
  return it == _ids.end() ? nullptr : &it->second;
}

nlohmann::json SaveContext::Reference(const SceneObject* object, const Component* component) const {
  if (object == nullptr) return nullptr;
  // An object being written is referred to by id, even if it is also a template root. The template
  // path is tried only for objects without an id.
  if (const std::string* id = IdOf(*object)) {
    std::string text = "#" + *id;
    if (component != nullptr) {
      // A component of an unregistered type is written as a plain "#id", without a type name.
      if (const TypeInfo* type = _registry->TypeOf(*component)) text += ":" + type->Name;
    }
    return text;
  }
  if (TemplatePathOf) {
    std::string path = TemplatePathOf(*object);
    // The path alone is returned, so which component was meant is not recorded.
    if (!path.empty()) return path;
  }
  throw AuthoringError(
      fmt::format("a reference to object '{}' points outside the objects being written", object->Name()));
}

nlohmann::json SaveContext::AssetReference(const Asset* asset) {
  if (asset == nullptr || asset->AssetPath().empty()) return nullptr;
  return asset->AssetPath();
}

// --- fields --------------------------------------------------------------------------------------

void ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& object, LoadContext& context,
                std::initializer_list<std::string_view> skipKeys) {
  if (!object.is_object()) context.FailKind("an object", object);
  // Goes through the keys in the file, not the fields of the type, so a field that the file leaves
  // out keeps the value it has in the instance.
  for (const auto& [key, value] : object.items()) {
    bool skipped = false;
    for (auto s : skipKeys) skipped = skipped || s == key;
    if (skipped) continue;
    // The field may be inherited: find its declaring type to hand it the right pointer.
    const FieldInfo* field = nullptr;
    const TypeInfo* owner = nullptr;
    // Searches from the type itself up through its bases, so the nearest declaration wins if a
    // name occurs twice.
    for (const TypeInfo* t = &type; t != nullptr && field == nullptr; t = t->BaseType) {
      for (const auto& f : t->Fields) {
        if (f.Name == key) {
          field = &f;
          owner = t;
          break;
        }
      }
    }
    if (field == nullptr) {
      // Adds the key to the path so that the error points at it; the scope below starts only once
      // the field is known.
      FieldScope scope(context, key);
      context.Fail(fmt::format("unknown field of {}", type.Name));
    }
    FieldScope scope(context, key);
    // Read expects a pointer to the type that declares the field, and a base part may lie at
    // another address than the whole instance.
    field->Read(type.Upcast(instance, *owner), value, context);
  }
}

// Starts with the type's own fields and then steps up base by base. Both pointers move through
// ToBase together, so each Copy gets pointers to the type that declares its field. The walk ends
// at a type without a base or without a ToBase.
void CopyFields(const TypeInfo& type, const void* from, void* to, CloneContext& context) {
  const void* f = from;
  void* t = to;
  for (const TypeInfo* info = &type; info != nullptr; info = info->BaseType) {
    for (const auto& field : info->Fields) field.Copy(f, t, context);
    if (info->BaseType == nullptr || !info->ToBase) break;
    f = info->ToBase(const_cast<void*>(f));
    t = info->ToBase(t);
  }
}

// Walks the bases as CopyFields does. Only the keys of fields are set, so other entries the caller
// has already put in the object stay.
void WriteFields(const TypeInfo& type, const void* instance, nlohmann::json& object, SaveContext& context) {
  const void* p = instance;
  for (const TypeInfo* info = &type; info != nullptr; info = info->BaseType) {
    for (const auto& field : info->Fields) object[field.Name] = field.Write(p, context);
    if (info->BaseType == nullptr || !info->ToBase) break;
    p = info->ToBase(const_cast<void*>(p));
  }
}

// --- field helpers -------------------------------------------------------------------------------

namespace Detail {

// The array must have exactly count entries. A bad entry fails with its index in the path, and by
// then the entries before it are already in out.
void ReadFloats(const nlohmann::json& value, float* out, std::size_t count, LoadContext& context) {
  if (!value.is_array() || value.size() != count) context.FailKind(fmt::format("an array of {} numbers", count), value);
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) {
      FieldScope scope(context, i);
      context.FailKind("a number", value[i]);
    }
    // Checked as a double: converting one beyond the float range is undefined.
    const double d = value[i].get<double>();
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is refused and
    // does not become infinity.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      FieldScope scope(context, i);
      context.Fail("number out of range");
    }
    out[i] = static_cast<float>(d);
  }
}

nlohmann::json WriteFloats(const float* values, std::size_t count) {
  nlohmann::json array = nlohmann::json::array();
  for (std::size_t i = 0; i < count; ++i) array.push_back(values[i]);
  return array;
}

// The number of entries decides the meaning: three are angles for EulerToQuat, four are a
// quaternion with w last.
Quat ReadQuat(const nlohmann::json& value, LoadContext& context) {
  if (value.is_array() && value.size() == 3) {
    float e[3];
    ReadFloats(value, e, 3, context);
    return Math::EulerToQuat(Vec3(e[0], e[1], e[2]));
  }
  if (value.is_array() && value.size() == 4) {
    float q[4];
    ReadFloats(value, q, 4, context);
    Quat result(q[3], q[0], q[1], q[2]);  // GLM's constructor takes w first
    float length = glm::length(result);
    // Any other length is scaled to 1: [0, 0, 0, 2] has length 2 and becomes w = 1. A length near
    // zero gives no direction and would make the division meaningless.
    if (length < 1e-6f) context.Fail("a rotation quaternion cannot be zero");
    return result / length;
  }
  context.FailKind("Euler degrees [x, y, z] or a quaternion [x, y, z, w]", value);
}

// Returns 0 to 15, or -1 for any other character, which the caller must test before using the
// value.
static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ReadColor(const nlohmann::json& value, LoadContext& context) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9)
      context.Fail(fmt::format("colour '{}' is not #RRGGBB or #RRGGBBAA", text));
    if (text[0] != '#') context.Fail(fmt::format("colour '{}' is not #RRGGBB or #RRGGBBAA", text));
    // Alpha starts at 1, so a colour given without it is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Each step reads the two digits after position i. "#FF8000" gives 255/255 = 1, 128/255 =
    // about 0.5 and 0, then stops at i = 6 because 7 < 7 is false. With nine characters that step
    // runs and fills alpha. Both allowed lengths are odd, so i + 2 stays inside the text.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      int hi = HexDigit(text[i + 1]);
      int lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) context.Fail(fmt::format("colour '{}' has a character that is not hexadecimal", text));
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    // Array channels are taken as written and are not limited to 0 to 1.
    ReadFloats(value, c, value.size(), context);
    return Color{c[0], c[1], c[2], c[3]};
  }
  context.FailKind("a colour ([r, g, b, a] or \"#RRGGBB\")", value);
}

// Returns the first match in component order, or null if there is none. A null type accepts the
// first component that is not destroyed; otherwise a derived type matches too, and a component of
// an unregistered type is passed over.
Component* FindComponentOf(const SceneObject& object, const TypeInfo* type, const TypeRegistry& registry) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.GetComponentAt(i);
    if (c.IsDestroyed()) continue;
    if (type == nullptr) return &c;
    const TypeInfo* actual = registry.TypeOf(c);
    if (actual != nullptr && actual->IsA(*type)) return &c;
  }
  return nullptr;
}

// Does not return to the caller, because Fail throws.
void FailStructNotRegistered(LoadContext& context, const char* typeName) {
  context.Fail(fmt::format("the struct type '{}' is not registered", typeName));
}

}  // namespace Detail

}  // namespace Engine
