#pragma once
// The body of the save-decoder fuzz target, shared with a test that replays a corpus through it.
// Whatever bytes sit in the save file, reading the save must not crash, and those bytes must not
// be lost: either they decode into the record, or they are kept aside as the damaged copy.

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/save/GameSaver.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace GameFuzz {

// One start of the game on the data folder `dir`: a runtime of its own, hence a fresh store, of a
// release (0) or development (1) build.
struct FuzzStart {
  FuzzStart(const std::string& dir, int build) {
    Runtime.DataDir = dir;
    Engine::Application::SetDevelopmentBuildOverride(build);
    Saves().SetSettingsForTests(std::make_shared<Brivan::GameSaver::GameSaverSettings>());
  }
  GameSaver& Saves() { return GameSaver::Of(Runtime); }
  Engine::Runtime Runtime;
};

inline int SaveDecoderFuzzOne(const std::uint8_t* data, std::size_t size) {
  static const std::string DIR =
      (std::filesystem::temp_directory_path() / ("scrubin-save-fuzz-" + std::to_string(::getpid()))).string();
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (int build = 0; build < 2; ++build) {  // release (scrambled), then development (plain)
    std::filesystem::remove_all(DIR);
    Engine::LogCapture quiet;
    const std::string path = DIR + "/Prog/SData.json";
    std::string written;
    if (!Engine::Files::WriteAtomic(path, input)) std::abort();
    {
      FuzzStart start(DIR, build);
      SaveGame& save = start.Saves().Save();
      (void)save.LevelProgress.LevelIndex;
      const bool damaged = Engine::Files::Exists(path + ".damaged-1");
      if (damaged && Engine::Files::ReadAll(path + ".damaged-1").value_or("") != input) std::abort();  // lost
      if (!damaged && !input.empty() && quiet.ContainsError("Decryption of json save failed")) std::abort();
      // What was read writes back and reads again as the same record.
      if (!start.Saves().SaveChanged()) std::abort();
      written = Brivan::GameSaver::JsonSaver::ToText(&save);
    }
    // The store always leaves a readable record behind.
    quiet.Clear();
    {
      FuzzStart start(DIR, build);
      if (Brivan::GameSaver::JsonSaver::ToText(&start.Saves().Save()) != written) std::abort();
      if (quiet.ContainsError("Decryption of json save failed")) std::abort();
    }
  }
  std::filesystem::remove_all(DIR);
  return 0;
}

}  // namespace GameFuzz
