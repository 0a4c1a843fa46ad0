#pragma once
// Screen kinds the environment art is made for, and their reference aspect ratios (width over
// height, portrait). EnvironmentResizer picks the entry whose ratio is nearest the real screen's.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string_view>
#include <utility>

// NOLINTBEGIN(readability-identifier-naming): the authored names of the screen kinds
enum class ScreenType : std::int32_t { None = 0, iPhone = 1, iPhoneX = 2, iPad = 3 };
// NOLINTEND(readability-identifier-naming)

namespace Engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<ScreenType> {
  static constexpr std::pair<std::string_view, ScreenType> Values[] = {{"None", ScreenType::None},
                                                                       {"iPhone", ScreenType::iPhone},
                                                                       {"iPhoneX", ScreenType::iPhoneX},
                                                                       {"iPad", ScreenType::iPad}};
};
}  // namespace Engine

// One environment variant: the object shown on screens of its type.
struct ScreenSize {
  ::ScreenType ScreenType = ::ScreenType::None;
  Engine::Ref<Engine::SceneObject> Object;

  // The reference aspect ratio of ScreenType.
  [[nodiscard]] float Size() const { return GetRatioByType(ScreenType); }
  // Width over height the screen type's art is laid out for: 0.5625 (9:16 phones), 0.45 (tall
  // notched phones, also for None) and 0.695 (tablets).
  [[nodiscard]] static float GetRatioByType(::ScreenType type);

  static void Describe(auto& t) { t.Field("ScreenType", &ScreenSize::ScreenType).Field("Object", &ScreenSize::Object); }
};
