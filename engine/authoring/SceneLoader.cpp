/*
 * Converts between scene JSON and trees of detached SceneObjects. For reading, Build first makes
 * all objects as a flat list, then links and checks parents by id, moves ownership into the tree
 * and resolves references last, so a file may list its objects in any order. LoadScene wraps this
 * with file access and turns errors into a log line and nullopt, while Parse, Build and LoadText
 * throw AuthoringError. Write goes the other way and gives every object its id before it writes
 * the first one, so references can point forward.
 */
#include "engine/authoring/SceneLoader.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <unordered_map>

namespace Engine::SceneLoader {

namespace {

using nlohmann::json;

// ReadObject rejects keys that are not listed here, so a new object key has to be added to this
// list as well as read there.
const char* const OBJECT_KEYS[] = {"id", "name", "parent", "active", "layer", "tag", "transform", "components"};

// One object between reading and linking. Owned is moved into the parent when there is one, so an
// entry that still has it after linking is a root. Object keeps pointing at the same instance
// throughout.
struct Entry {
  std::unique_ptr<SceneObject> Owned;
  SceneObject* Object = nullptr;
  std::string Label;  // id, or "objects[i]" for an object without one
  // The parent's id without a leading '#'; empty for a root.
  std::string Parent;
};

// Starts from the object's current pose, so keys left out keep their values. The pose is applied
// only after every key was read.
void ReadTransform(const json& value, SceneObject& object, LoadContext& context) {
  FieldScope scope(context, "transform");
  if (!value.is_object()) context.FailKind("an object", value);
  Vec3 position = object.GetTransform().LocalPosition();
  Quat rotation = object.GetTransform().LocalRotation();
  Vec3 scale = object.GetTransform().LocalScale();
  for (const auto& [key, v] : value.items()) {
    FieldScope field(context, key);
    if (key == "position") {
      FieldTraits<Vec3>::Read(position, v, context);
    } else if (key == "rotation") {
      FieldTraits<Quat>::Read(rotation, v, context);
    } else if (key == "scale") {
      FieldTraits<Vec3>::Read(scale, v, context);
    } else {
      context.Fail("unknown transform key (position, rotation, scale)");
    }
  }
  object.GetTransform().SetLocalPose(position, rotation);
  object.GetTransform().SetLocalScale(scale);
}

void ReadLayer(const json& value, SceneObject& object, LoadContext& context) {
  FieldScope scope(context, "layer");
  if (value.is_string()) {
    auto index = Layers::IndexOf(value.get<std::string>());
    if (!index) context.Fail(fmt::format("unknown layer '{}'", value.get<std::string>()));
    object.SetLayer(*index);
    return;
  }
  // A fraction such as 3.0 is not an integer to the JSON library and ends in the error below.
  if (value.is_number_integer() || value.is_number_unsigned()) {
    int layer = 0;
    FieldTraits<int>::Read(layer, value, context);
    if (layer < 0 || layer >= Layers::COUNT) context.Fail(fmt::format("layer {} is outside [0, 31]", layer));
    object.SetLayer(layer);
    return;
  }
  context.FailKind("a layer name or number", value);
}

// Components are attached in array order. Each one is created and added to the object before its
// fields are read.
void ReadComponents(const json& value, SceneObject& object, LoadContext& context) {
  if (!value.is_array()) {
    FieldScope scope(context, "components");
    context.FailKind("an array of components", value);
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& entry = value[i];
    // For an entry that is not an object, type is only a placeholder: the test below stops at
    // is_object() and never dereferences it.
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      FieldScope scope(context, "components");
      FieldScope index(context, i);
      if (!entry.is_object()) context.FailKind("a component object", entry);
      context.Fail("a component needs \"type\": a type name");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    // Set before the type lookup, so even "unknown type" names the component.
    context.SetComponent(typeName);
    const TypeInfo* info = context.Registry().Find(typeName);
    if (info == nullptr) context.Fail(fmt::format("unknown type '{}'", typeName));
    if (info->Kind != TypeKind::Component) context.Fail(fmt::format("'{}' is not a component type", typeName));
    if (!info->CreateComponent)
      context.Fail(fmt::format("'{}' cannot be created (abstract, or no default constructor)", typeName));
    bool enabled = true;
    if (auto e = entry.find("enabled"); e != entry.end()) {
      FieldScope scope(context, "enabled");
      FieldTraits<bool>::Read(enabled, *e, context);
    }
    Component& component = object.AddComponent(info->CreateComponent());
    // "type" and "enabled" are handled by hand around this call, and ReadFields would report them
    // as unknown keys.
    ReadFields(*info, info->FromComponent(&component), entry, context, {"type", "enabled"});
    component.SetEnabled(enabled);
    // Not reached when a read throws, so a JSON exception caught in Build still reports the
    // component it came from.
    context.ClearComponent();
  }
}

// Reads one object without linking it; the parent is only noted in the entry because it may come
// later in the file. The label starts as "objects[i]" and becomes the id once that is read, so
// errors name the object as precisely as is known so far.
void ReadObject(const json& value, std::size_t index, Entry& entry, LoadContext& context,
                std::unordered_map<std::string, std::size_t>& ids) {
  entry.Label = fmt::format("objects[{}]", index);
  context.SetObject(entry.Label, "");
  if (!value.is_object()) context.FailKind("an object", value);
  std::string id;
  if (auto it = value.find("id"); it != value.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      FieldScope scope(context, "id");
      context.FailKind("a non-empty string", *it);
    }
    id = it->get<std::string>();
    entry.Label = id;
    context.SetObject(id, "");
    // References are written "#id:TypeName", so either character inside an id would make them
    // ambiguous.
    if (id.find_first_of("#:") != std::string::npos) context.Fail("an id cannot contain '#' or ':'");
    // Maps the id to the object's index in the array, which Build uses to find parents. emplace
    // refuses an id that is already there.
    if (!ids.emplace(id, index).second) context.Fail("duplicate id");
  }
  std::string name = id.empty() ? std::string("Object") : id;
  if (auto it = value.find("name"); it != value.end()) {
    FieldScope scope(context, "name");
    FieldTraits<std::string>::Read(name, *it, context);
  }
  context.SetObject(entry.Label, name);
  // Checked before the object is created, so a misspelt key is an error and not a setting silently
  // ignored.
  for (const auto& item : value.items()) {
    bool known = false;
    for (const char* k : OBJECT_KEYS) known = known || item.key() == k;
    if (!known) {
      FieldScope scope(context, item.key());
      context.Fail("unknown object key");
    }
  }

  entry.Owned = SceneObject::CreateDetached(name);
  entry.Object = entry.Owned.get();
  SceneObject& object = *entry.Object;
  // An object without an id is valid, but no reference or parent link can name it.
  if (!id.empty()) context.AddObject(id, object);

  if (auto it = value.find("parent"); it != value.end() && !it->is_null()) {
    FieldScope scope(context, "parent");
    FieldTraits<std::string>::Read(entry.Parent, *it, context);
    // Both "hull" and "#hull" name the same parent. Ids cannot contain '#', so nothing is lost,
    // and a lone "#" becomes empty and fails below.
    if (!entry.Parent.empty() && entry.Parent.front() == '#') entry.Parent.erase(0, 1);
    if (entry.Parent.empty()) context.Fail("empty parent id");
  }
  if (auto it = value.find("active"); it != value.end()) {
    FieldScope scope(context, "active");
    bool active = true;
    FieldTraits<bool>::Read(active, *it, context);
    object.SetActive(active);
  }
  if (auto it = value.find("tag"); it != value.end()) {
    FieldScope scope(context, "tag");
    std::string tag;
    FieldTraits<std::string>::Read(tag, *it, context);
    object.SetTag(std::move(tag));
  }
  if (auto it = value.find("layer"); it != value.end()) ReadLayer(*it, object, context);
  if (auto it = value.find("transform"); it != value.end()) ReadTransform(*it, object, context);
  if (auto it = value.find("components"); it != value.end()) ReadComponents(*it, object, context);
}

// Gives each object a readable id that is unique within `used`. Three objects named "A" become
// "A", "A-2" and "A-3"; if another object already took "A-2", the next "A" moves on to "A-3".
std::string MakeId(const std::string& name, std::unordered_map<std::string, int>& used) {
  std::string base = name.empty() ? std::string("object") : name;
  // Build refuses these characters in ids. "a:b" and "a-b" therefore share one base and are
  // counted together.
  for (char& c : base)
    if (c == '#' || c == ':') c = '-';
  // The reference stays valid across the emplace calls below, because unordered_map does not move
  // its elements when it rehashes.
  int& count = used[base];
  ++count;
  if (count == 1) return base;
  // A generated suffix may collide with a real name ("A-2"): keep counting until it is free.
  for (;;) {
    std::string candidate = fmt::format("{}-{}", base, count);
    // The generated id is recorded as used once, so a later object really named "A-2" becomes
    // "A-2-2".
    if (used.emplace(candidate, 1).second) return candidate;
    ++count;
  }
}

// Pre-order over the subtree, from an explicit stack (a deep chain must not exhaust the stack).
void CollectIds(const SceneObject& root, SaveContext& context, std::unordered_map<std::string, int>& used,
                std::vector<const SceneObject*>& order) {
  std::vector<const SceneObject*> pending{&root};
  while (!pending.empty()) {
    const SceneObject* object = pending.back();
    pending.pop_back();
    // Skips the whole subtree, since the children are pushed only further down.
    if (object->IsDestroyed()) continue;
    context.AddObject(*object, MakeId(object->Name(), used));
    order.push_back(object);
    // Pushed last to first, so the first child is popped first and siblings keep their order. With
    // no children the loop body does not run.
    for (std::size_t i = object->ChildCount(); i-- > 0;) pending.push_back(&object->GetChild(i));
  }
}

// Refuses nesting deeper than MAX_DEPTH in one pass over the text, before the parser builds
// anything (brackets inside strings do not count).
void CheckNesting(std::string_view text, const std::string& file) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Exactly MAX_DEPTH open brackets still pass; one more throws.
      if (++depth > MAX_DEPTH) throw AuthoringError(fmt::format("{}: nesting deeper than {} levels", file, MAX_DEPTH));
    } else if (c == ']' || c == '}') {
      // May go below zero on unbalanced text, which the parser then rejects at the stray bracket.
      --depth;
    }
  }
}

// Needs an id for the object from CollectIds, since IdOf is dereferenced unchecked. Values equal
// to the defaults (active, "Untagged", layer 0, enabled) are left out.
json WriteObject(const SceneObject& object, SaveContext& context) {
  json o = json::object();
  o["id"] = *context.IdOf(object);
  o["name"] = object.Name();
  // A written root may have a live parent outside the written set. It gets no "parent" key and
  // loads back as a root.
  if (const SceneObject* parent = object.Parent(); parent != nullptr && context.IdOf(*parent) != nullptr)
    o["parent"] = *context.IdOf(*parent);
  if (!object.ActiveSelf()) o["active"] = false;
  if (object.Tag() != "Untagged") o["tag"] = object.Tag();
  if (object.Layer() != 0) {
    const std::string& layerName = Layers::NameOf(object.Layer());
    // A layer without a name is written as its number; ReadLayer accepts both forms.
    if (layerName.empty()) {
      o["layer"] = object.Layer();
    } else {
      o["layer"] = layerName;
    }
  }
  const Transform& t = object.GetTransform();
  o["transform"] = {{"position", FieldTraits<Vec3>::Write(t.LocalPosition(), context)},
                    {"rotation", FieldTraits<Quat>::Write(t.LocalRotation(), context)},
                    {"scale", FieldTraits<Vec3>::Write(t.LocalScale(), context)}};
  json components = json::array();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (component.IsDestroyed()) continue;
    const TypeInfo* type = context.Registry().TypeOf(component);
    // Throws instead of skipping the component, so a saved file never silently lacks part of an
    // object.
    if (type == nullptr)
      throw AuthoringError(fmt::format("object '{}': a component of an unregistered type ({}) cannot be written",
                                       object.Name(), typeid(component).name()));
    json c = json::object();
    c["type"] = type->Name;
    if (!component.Enabled()) c["enabled"] = false;
    // The cast only serves FromComponent, which takes a non-const pointer; WriteFields takes the
    // instance as const.
    WriteFields(*type, type->FromComponent(const_cast<Component*>(&component)), c, context);
    components.push_back(std::move(c));
  }
  if (!components.empty()) o["components"] = std::move(components);
  return o;
}

}  // namespace

json Parse(std::string_view text, const std::string& file) {
  // Refusing deep nesting before parsing keeps hostile input from exhausting the stack later.
  CheckNesting(text, file);
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    throw AuthoringError(fmt::format("{}: invalid JSON: {}", file, e.what()));
  }
}

std::vector<std::unique_ptr<SceneObject>> Build(const json& document, LoadContext& context) {
  try {
    if (!document.is_object()) context.FailKind("an object with \"objects\"", document);
    for (const auto& item : document.items()) {
      if (item.key() != "objects")
        context.Fail(fmt::format("unknown key '{}' (a scene file has \"objects\")", item.key()));
    }
    auto objects = document.find("objects");
    if (objects == document.end()) context.Fail("missing \"objects\"");
    if (!objects->is_array()) context.FailKind("\"objects\" as an array", *objects);

    const std::size_t count = objects->size();
    // Sized once, so index i means the same object in the document, entries, ids, parentOf, state
    // and depth.
    std::vector<Entry> entries(count);
    std::unordered_map<std::string, std::size_t> ids;
    ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) ReadObject((*objects)[i], i, entries[i], context, ids);

    // Parents by id, then a cycle check over the parent links (each object visited once).
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::vector<std::size_t> parentOf(count, NONE);
    for (std::size_t i = 0; i < count; ++i) {
      if (entries[i].Parent.empty()) continue;
      auto it = ids.find(entries[i].Parent);
      // Reading has moved the location on to the last object, so it is set back to the one being
      // linked.
      context.SetObject(entries[i].Label, entries[i].Object->Name());
      if (it == ids.end()) context.Fail(fmt::format("parent '{}' is not an object of this file", entries[i].Parent));
      parentOf[i] = it->second;
    }
    // Depths come with the check: each object's depth is known once its parent's is.
    std::vector<unsigned char> state(count, 0);  // 0 unvisited, 1 on the current walk, 2 checked
    std::vector<std::size_t> depth(count, 0);
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t at = i;
      walk.clear();
      // Climbs until it meets a root's end or an object seen before. With 0 under 1 under 2, the
      // walk from 0 is [0, 1, 2] and ends at NONE; the later walk from 1 is empty.
      while (at != NONE && state[at] == 0) {
        state[at] = 1;
        walk.push_back(at);
        at = parentOf[at];
      }
      // Earlier walks have marked all their objects 2, so a 1 can only belong to this walk: it has
      // come back to itself.
      if (at != NONE && state[at] == 1) {
        context.SetObject(entries[at].Label, entries[at].Object->Name());
        context.Fail("the parent links form a cycle");
      }
      std::size_t d = at == NONE ? 0 : depth[at] + 1;
      // Goes from the topmost object down, so each depth is its parent's plus one. For the walk
      // [0, 1, 2] above, object 2 gets 0, object 1 gets 1 and object 0 gets 2.
      for (std::size_t k = walk.size(); k-- > 0; ++d) {
        const std::size_t o = walk[k];
        state[o] = 2;
        depth[o] = d;
        // Depth counts from 0 at a root, so the deepest level allowed is MAX_HIERARCHY_DEPTH - 1.
        if (d >= MAX_HIERARCHY_DEPTH) {
          context.SetObject(entries[o].Label, entries[o].Object->Name());
          context.Fail(fmt::format("the object is nested deeper than {} levels of parents", MAX_HIERARCHY_DEPTH));
        }
      }
    }
    context.ClearObject();

    // Must follow the cycle check: objects in a cycle would end up owning each other, with no root
    // to return. Children join their parent in file order, and a parent may itself have been moved
    // already because Object still points at it.
    for (std::size_t i = 0; i < count; ++i) {
      if (parentOf[i] != NONE) entries[parentOf[i]].Object->AddChild(std::move(entries[i].Owned));
    }
    // By now every id is registered. A throw here frees the whole tree, since entries still owns
    // the roots.
    context.ResolveReferences();

    std::vector<std::unique_ptr<SceneObject>> roots;
    for (auto& e : entries)
      if (e.Owned) roots.push_back(std::move(e.Owned));
    return roots;
  } catch (const json::exception& e) {
    // Fail does not return, so this path needs no return value.
    context.Fail(e.what());
  }
}

// The file name serves only for error messages; nothing is read from disk for the scene text
// itself.
std::vector<std::unique_ptr<SceneObject>> LoadText(std::string_view text, const std::string& file,
                                                   const TypeRegistry& registry, AssetCache* assets) {
  json document = Parse(text, file);
  LoadContext context(file, registry, assets);
  return Build(document, context);
}

// nullopt means failure, while a scene whose "objects" array is empty gives an empty vector.
// Scenes are not cached, so each call builds new objects.
std::optional<std::vector<std::unique_ptr<SceneObject>>> LoadScene(Runtime& runtime, const std::string& name) {
  if (!Files::IsSafeRelativePath(name)) {
    Log::Error("Scene '{}': a scene name is a relative path inside assets/scenes", name);
    return std::nullopt;
  }
  // "levels/dock" becomes "scenes/levels/dock.json", which is also the name that errors show.
  const std::string file = "scenes/" + name + ".json";
  Files::LimitedRead read = Files::ReadLimited(Files::Join(runtime.AssetsRoot, file), MAX_FILE_BYTES);
  if (read.Problem == Files::ReadProblem::Missing) {
    Log::Error("Scene '{}' not found ({} under '{}')", name, file, runtime.AssetsRoot);
    return std::nullopt;
  }
  if (!read.Text) {
    Log::Error("Scene '{}' is refused: {} under '{}': {}", name, file, runtime.AssetsRoot, read.Error);
    return std::nullopt;
  }
  AssetCache& assets = runtime.Service<AssetCache>();
  try {
    return LoadText(*read.Text, file, assets.Registry(), &assets);
  } catch (const AuthoringError& e) {
    Log::Error("{}", e.what());
    return std::nullopt;
  }
}

json Write(const std::vector<const SceneObject*>& roots, const TypeRegistry& registry, const AssetCache* assets) {
  SaveContext context(registry);
  // Without a cache the function stays empty, so no reference can be written as a template path.
  if (assets != nullptr) context.TemplatePathOf = [assets](const SceneObject& o) { return assets->TemplatePathOf(o); };
  std::unordered_map<std::string, int> used;
  std::vector<const SceneObject*> order;
  // `used` is shared by all roots, which keeps ids unique across the document. Null roots are
  // skipped.
  for (const SceneObject* root : roots)
    if (root != nullptr) CollectIds(*root, context, used, order);
  json objects = json::array();
  for (const SceneObject* object : order) objects.push_back(WriteObject(*object, context));
  return json{{"objects", std::move(objects)}};
}

// Indents by two spaces and ends the text with a newline.
std::string ToText(const json& document) {
  return document.dump(2) + "\n";
}

}  // namespace Engine::SceneLoader

namespace Engine {

// The runtime keeps a function that points back at itself, so it must stay at the same address
// while this source is installed.
void InstallSceneLoader(Runtime& runtime) {
  Runtime* target = &runtime;
  runtime.SetSceneSource([target](const std::string& name) { return SceneLoader::LoadScene(*target, name); });
}

}  // namespace Engine
