#pragma once
// The body of the scene-loader fuzz target, shared with a normal test that replays a corpus
// through it (so CI exercises it without clang). Any input must either load or be refused with
// an AuthoringError; whatever loads must write out and load again.

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/SceneLoader.h"
#include "tests/common/AuthoringTestTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace Engine::Fuzz {

inline int SceneLoaderFuzzOne(const std::uint8_t* data, std::size_t size) {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    RegisterCoreTypes(r);
    Testing::RegisterTestTypes(r);
    return r;
  }();
  // Asset references in the input resolve against the authoring test data (and nowhere else).
  static AssetCache assets(SCRUBIN_SOURCE_DIR "/tests/engine/authoring/data", registry);
  LogCapture quiet;  // asset OnLoaded checks may log; the fuzzer wants no noise

  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<SceneObject>> roots;
  try {
    roots = SceneLoader::LoadText(text, "fuzz.json", registry, &assets);
  } catch (const AuthoringError&) {
    return 0;
  }
  std::vector<const SceneObject*> view;
  view.reserve(roots.size());
  for (const auto& r : roots) view.push_back(r.get());
  try {
    std::string written = SceneLoader::ToText(SceneLoader::Write(view, registry, &assets));
    auto again = SceneLoader::LoadText(written, "fuzz-written.json", registry, &assets);
    if (again.size() != roots.size()) std::abort();
  } catch (const AuthoringError&) {
    std::abort();  // what was read must be writable and readable again
  }
  return 0;
}

}  // namespace Engine::Fuzz
