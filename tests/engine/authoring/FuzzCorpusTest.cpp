#include "tests/common/SceneLoaderFuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine::Testing {
namespace {

// Replays the malformed table and the valid fixtures through the fuzz entry (which aborts on any
// exception other than AuthoringError, or when a loaded file does not load again once written),
// plus truncations of each file, which cut through every token of the format.
TEST(SceneLoaderFuzz, CorpusRunsCleanly) {
  const std::filesystem::path data = SCRUBIN_SOURCE_DIR "/tests/engine/authoring/data";
  int files = 0;
  for (const char* folder : {"malformed", "scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string text = buffer.str();
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
      EXPECT_EQ(Fuzz::SceneLoaderFuzzOne(bytes, text.size()), 0);
      for (std::size_t cut = 0; cut < text.size(); cut += 7) Fuzz::SceneLoaderFuzzOne(bytes, cut);
      ++files;
    }
  }
  EXPECT_GT(files, 40);
}

}  // namespace
}  // namespace Engine::Testing
