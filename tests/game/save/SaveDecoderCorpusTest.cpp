#include "engine/core/Application.h"
#include "fuzz/SaveDecoderFuzz.h"
#include "game/save/JsonSaver.h"

#include <gtest/gtest.h>

// Replays hand-picked save files through the fuzz target's body: each either decodes or is kept
// aside, and the store always ends with a readable record (the body aborts otherwise).
TEST(SaveDecoderFuzz, CorpusRunsCleanly) {
  const std::string fresh =
      R"({"Settings":{"SoundsOn":true,"HapticsOn":true,"IsNewInput":true},"CurrencyDatas":[],"SellableDatas":[],)"
      R"("LevelProgress":{"LevelIndex":0}})";
  std::vector<std::string> corpus = {
      "",
      fresh,
      Brivan::GameSaver::JsonSaver::EncryptOrDecrypt(fresh, -418),
      fresh.substr(0, fresh.size() / 2),
      "[]",
      "\"text\"",
      "null",
      R"({"Settings":"on"})",
      R"({"LevelProgress":{"LevelIndex":1e99}})",
      R"({"LevelProgress":{"LevelIndex":-5}})",
      R"({"CurrencyDatas":[{"Type":"Coins"}]})",
      std::string(2000, '['),
      std::string("\xFF\xFE\x00\x01", 4),
      "\xED\xA0\x80",  // an encoded lone surrogate
  };
  for (const auto& input : corpus) {
    SCOPED_TRACE(testing::PrintToString(input.substr(0, 40)));
    EXPECT_EQ(GameFuzz::SaveDecoderFuzzOne(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
  }
}
