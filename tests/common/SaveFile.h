#pragma once
// A save record file as the tests read it, whichever build wrote it: a development build's plain
// JSON as it stands, a release build's scrambled text unscrambled with the default key. The
// scrambled bytes themselves are pinned by the save store's own tests.

#include "engine/core/Files.h"
#include "game/save/JsonSaver.h"

#include <string>

namespace Engine::Testing {

inline constexpr int DEFAULT_SAVE_KEY = -418;

// The record's JSON text, or "<none>" when there is no file.
inline std::string ReadSaveText(const std::string& path) {
  const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
  if (!bytes) return "<none>";
  if (!bytes->empty() && (*bytes)[0] == '{') return *bytes;
  return Brivan::GameSaver::JsonSaver::EncryptOrDecrypt(*bytes, DEFAULT_SAVE_KEY);
}

}  // namespace Engine::Testing
