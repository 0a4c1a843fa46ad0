#include "engine/core/Application.h"
#include "game/save/JsonSaver.h"
#include "tests/common/SaveDecoderFuzz.h"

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
      R"({"LevelProgress":{"LevelIndex":2147483648}})",
      R"({"LevelProgress":{"LevelIndex":4294967297}})",
      R"({"LevelProgress":{"LevelIndex":true}})",
      R"({"LevelProgress":{"LevelIndex":2.75}})",
      R"({"CurrencyDatas":[{"Type":0,"Value":-1e300}]})",
      std::string(R"({"LevelProgress":{"LevelIndex":1}})") + std::string("\0garbage", 8),
      R"({"SellableDatas":[{"Id":"\u2026\u2013\u20ac\u2713\ud83d\ude00","Has":true}]})",
      "{\"SellableDatas\":[{\"Id\":\"\xE2\x80\xA6 \xE2\x9C\x93\",\"Has\":true}]}",  // raw UTF-8, as older files
  };
  for (const auto& input : corpus) {
    SCOPED_TRACE(testing::PrintToString(input.substr(0, 40)));
    EXPECT_EQ(GameFuzz::SaveDecoderFuzzOne(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
  }
}
