/*
 * Gives the authoring tests and the scene-loader fuzz body a fixed set of assets, components and a
 * plain struct to load and write back. Describe hands a TypeBuilder pairs of key and member
 * pointer, and RegisterTestTypes ties the described types to the names a registry knows them by.
 * Enum names come from an EnumNames specialization instead, and a separate pair of components
 * tries out injection and inheritance.
 */
#pragma once
// A small set of authored types covering every field kind, shared by the authoring tests and
// the loader fuzz entry.

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

enum class Direction { Left, Right, UpRight };

}  // namespace Engine::Testing

// Specialized outside Engine::Testing because C++ allows this only in a namespace that encloses
// the primary template. It has to stand before the first use that would instantiate EnumNames for
// Direction.
template <>
struct Engine::EnumNames<Engine::Testing::Direction> {
  static constexpr std::pair<std::string_view, Engine::Testing::Direction> Values[] = {
      {"Left", Engine::Testing::Direction::Left},
      {"Right", Engine::Testing::Direction::Right},
      {"UpRight", Engine::Testing::Direction::UpRight}};
};

namespace Engine::Testing {

class ItemData : public Asset {
 public:
  static void Describe(TypeBuilder<ItemData>& t) {
    t.Field("_title", &ItemData::_title).Field("_price", &ItemData::_price).Field("_next", &ItemData::_next);
  }
  std::string _title = "item";
  int _price = 5;
  std::shared_ptr<ItemData> _next;
};

struct Range {
  static void Describe(TypeBuilder<Range>& t) { t.Field("Min", &Range::Min).Field("Max", &Range::Max); }
  float Min = 0;
  float Max = 1;
};

class Marker : public Component {
 public:
  static void Describe(TypeBuilder<Marker>& t) { t.Field("_label", &Marker::_label); }
  std::string _label;
};

// Every field kind, with code defaults the tests check for keys left out.
class Everything : public Component {
 public:
  // The key strings are independent of the members they point to: renaming a member leaves its key
  // as it was, while changing a key changes the text that authored data must use.
  static void Describe(TypeBuilder<Everything>& t) {
    t.Field("_flag", &Everything::_flag)
        .Field("_count", &Everything::_count)
        .Field("_small", &Everything::_small)
        .Field("_big", &Everything::_big)
        .Field("_speed", &Everything::_speed)
        .Field("_precise", &Everything::_precise)
        .Field("_text", &Everything::_text)
        .Field("_v2", &Everything::_v2)
        .Field("_v3", &Everything::_v3)
        .Field("_v4", &Everything::_v4)
        .Field("_rotation", &Everything::_rotation)
        .Field("_color", &Everything::_color)
        .Field("_direction", &Everything::_direction)
        .Field("_directions", &Everything::_directions)
        .Field("_flags", &Everything::_flags)
        .Field("_range", &Everything::_range)
        .Field("_ranges", &Everything::_ranges)
        .Field("_item", &Everything::_item)
        .Field("_items", &Everything::_items)
        .Field("_template", &Everything::_template)
        .Field("_object", &Everything::_object)
        .Field("_transform", &Everything::_transform)
        .Field("_marker", &Everything::_marker)
        .Field("_markers", &Everything::_markers)
        .Field("_spawn", &Everything::_spawn);
  }
  bool _flag = false;
  int _count = 7;
  std::uint8_t _small = 1;
  std::int64_t _big = 0;
  float _speed = 90;
  double _precise = 0.5;
  std::string _text = "default";
  Vec2 _v2{0, 0};
  // Three different values, so swapped components show up against the default.
  Vec3 _v3{1, 2, 3};
  Vec4 _v4{0, 0, 0, 0};
  Quat _rotation{1, 0, 0, 0};
  Color _color = Color::White();
  Direction _direction = Direction::Left;
  std::vector<Direction> _directions;
  // A vector of bool packs its bits and hands out proxies, not bool references, so code that fills
  // elements by reference cannot treat it like the other vectors.
  std::vector<bool> _flags;
  Range _range;
  std::vector<Range> _ranges;
  std::shared_ptr<ItemData> _item;
  std::vector<std::shared_ptr<ItemData>> _items;
  std::shared_ptr<Prefab> _template;
  Ref<SceneObject> _object;
  Ref<Transform> _transform;
  Ref<Marker> _marker;
  std::vector<Ref<Marker>> _markers;
  Ref<SceneObject> _spawn;  // may name a template file: its root
};

// Injection, for the DI hook: records what it was given.
struct Clock {
  int Ticks = 0;
};

class Ticker : public Component {
 public:
  static void Describe(TypeBuilder<Ticker>& t) { t.Field("_step", &Ticker::_step).Inject(&Ticker::Construct); }
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a shared pointer by value is the form under test
  void Construct(std::shared_ptr<Clock> clock, Clock& same, Clock* raw) {
    _clock = clock;
    // True only when the shared pointer, the reference and the raw pointer all lead to one Clock;
    // a second instance behind any of them makes it false.
    SameInstance = &same == clock.get() && raw == clock.get();
  }
  int _step = 1;
  std::shared_ptr<Clock> _clock;
  bool SameInstance = false;
};

class FastTicker : public Ticker {
 public:
  // Names Ticker as the base and adds just its own field; _step and Construct are described in
  // Ticker alone.
  static void Describe(TypeBuilder<FastTicker>& t) { t.Base<Ticker>().Field("_boost", &FastTicker::_boost); }
  float _boost = 2;
};

// Registers the test types into `registry` (idempotent).
inline void RegisterTestTypes(TypeRegistry& registry) {
  // Clock and Direction are not registered here: the first reaches Ticker as an argument of
  // Construct, the second is named by its EnumNames table.
  registry.Register<ItemData>("ItemData");
  registry.Register<Range>("Range");
  registry.Register<Marker>("Marker");
  registry.Register<Everything>("Everything");
  registry.Register<Ticker>("Ticker");
  registry.Register<FastTicker>("FastTicker");
}

}  // namespace Engine::Testing
