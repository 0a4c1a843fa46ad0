#pragma once
// A scene named in authored data.

#include "engine/authoring/TypeRegistry.h"

#include <string>

namespace Brivan::SceneFieldProperty {

struct SceneField {
  std::string m_SceneName;  // empty until authored

  [[nodiscard]] const std::string& SceneName() const { return m_SceneName; }
  operator const std::string&() const { return m_SceneName; }  // NOLINT(google-explicit-constructor)

  static void Describe(Engine::TypeBuilder<SceneField>& t) { t.Field("m_SceneName", &SceneField::m_SceneName); }
};

}  // namespace Brivan::SceneFieldProperty
