#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Publisher.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <filesystem>

using namespace Brivan::GameSaver;
using Engine::Files::Exists;
using Engine::Files::ReadAll;

namespace {

// Opens the store's protected events to the tests.
struct Events : GameSaver {
  using GameSaver::OnBeforeLoadSave;
  using GameSaver::OnBeforeSavingProfile;
  using GameSaver::OnBeforeSavingSave;
  using GameSaver::OnLoadedSave;
  using GameSaver::OnSavedProfile;
  using GameSaver::OnSavedSave;
};

const char* const FRESH_JSON =
    R"({"Settings":{"SoundsOn":true,"HapticsOn":true,"IsNewInput":true},"CurrencyDatas":[],"SellableDatas":[],)"
    R"("LevelProgress":{"LevelIndex":0}})";

class SaveStoreTest : public Engine::Testing::RuntimeTest {
 protected:
  SaveStoreTest() {
    runtime->DataDir = dir.Path();
    GameSaver::ResetForTests();
    GameSaver::SetSettingsForTests(std::make_shared<GameSaverSettings>());
    UseReleaseBuild(true);
    Events::OnBeforeLoadSave.Reset();
    Events::OnLoadedSave.Reset();
    Events::OnBeforeSavingSave.Reset();
    Events::OnSavedSave.Reset();
    Events::OnBeforeLoadSave.Add([this] { events.push_back("BeforeLoad"); });
    Events::OnLoadedSave.Add([this] { events.push_back("Loaded"); });
    Events::OnBeforeSavingSave.Add([this] { events.push_back("BeforeSaving:" + ReadAll(SavePath()).value_or("<none>")); });
    Events::OnSavedSave.Add([this] { events.push_back("Saved"); });
  }
  ~SaveStoreTest() override {
    GameSaver::ResetForTests();
    Engine::Application::SetDevelopmentBuildOverride(-1);
  }
  static void UseReleaseBuild(bool release) { Engine::Application::SetDevelopmentBuildOverride(release ? 0 : 1); }
  std::string SavePath() const { return dir.Path() + "/Prog/SData.json"; }

  Engine::Testing::TempDir dir;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(SaveStoreTest, FirstStartInAReleaseBuildWritesAScrambledFreshRecord) {
  SaveGame& save = GameSaver::Save();
  EXPECT_EQ(save.LevelProgress.LevelIndex, 0);
  EXPECT_TRUE(save.Settings.SoundsOn);
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeLoad", "Loaded"})) << "no saving events for the fresh record";
  auto bytes = ReadAll(SavePath());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->find("Settings"), std::string::npos) << "scrambled";
  EXPECT_EQ(JsonSaver::EncryptOrDecrypt(*bytes, -418), FRESH_JSON);
}

TEST_F(SaveStoreTest, DevelopmentBuildsWritePlainJsonThatAReleaseBuildRefusesButKeeps) {
  UseReleaseBuild(false);
  GameSaver::Save().LevelProgress.LevelIndex = 4;
  ASSERT_TRUE(GameSaver::SaveChanged());
  EXPECT_EQ(ReadAll(SavePath()).value_or(""),
            R"({"Settings":{"SoundsOn":true,"HapticsOn":true,"IsNewInput":true},"CurrencyDatas":[],"SellableDatas":[],)"
            R"("LevelProgress":{"LevelIndex":4}})");

  ExpectErrors();
  GameSaver::ResetForTests();
  GameSaver::SetSettingsForTests(std::make_shared<GameSaverSettings>());
  UseReleaseBuild(true);
  EXPECT_EQ(GameSaver::Save().LevelProgress.LevelIndex, 0) << "a fresh record";
  EXPECT_TRUE(log.ContainsError("Decryption of json save failed"));
  EXPECT_NE(ReadAll(SavePath() + ".damaged").value_or("").find("\"LevelIndex\":4"), std::string::npos)
      << "the unreadable file is kept beside the new one";
  EXPECT_EQ(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418), FRESH_JSON);
}

TEST_F(SaveStoreTest, SaveChangedRaisesAroundTheWrite) {
  GameSaver::Save();
  events.clear();
  const std::string before = ReadAll(SavePath()).value_or("");
  GameSaver::Save().LevelProgress.LevelIndex = 2;
  ASSERT_TRUE(GameSaver::SaveChanged());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "BeforeSaving:" + before) << "raised before the file changes";
  EXPECT_EQ(events[1], "Saved");
  EXPECT_NE(ReadAll(SavePath()).value_or(""), before);
}

TEST_F(SaveStoreTest, AFailedWriteIsLoggedAndNotReportedAsSaved) {
  ExpectErrors();
  GameSaver::Save();
  // The save file's place is taken by a folder: the write cannot land.
  std::filesystem::remove(SavePath());
  std::filesystem::create_directories(SavePath());
  events.clear();
  EXPECT_FALSE(GameSaver::SaveChanged());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("BeforeSaving", 0), 0u);
  EXPECT_GE(log.CountErrors(), 1u);
}

TEST_F(SaveStoreTest, ScramblingIsItsOwnInverseAndKeyZeroIsPlain) {
  for (const std::string& text : {std::string(FRESH_JSON), std::string("{}"), std::string("caf\xC3\xA9 \xF0\x9F\x98\x80")}) {
    for (int key : {-418, 1, 0x7FFF, 12345}) {
      EXPECT_EQ(JsonSaver::EncryptOrDecrypt(JsonSaver::EncryptOrDecrypt(text, key), key), text) << key;
    }
    EXPECT_EQ(JsonSaver::EncryptOrDecrypt(text, 0), text);
  }
  auto plain = std::make_shared<GameSaverSettings>();
  GameSaver::ResetForTests();
  UseReleaseBuild(false);  // defaults: no scrambling in development builds
  GameSaver::SetSettingsForTests(plain);
  GameSaver::Save();
  EXPECT_EQ(ReadAll(SavePath()).value_or(""), FRESH_JSON);
}

TEST_F(SaveStoreTest, ProfilesAreFilesOfTheirOwnAndCached) {
  BaseProfile* hero = GameSaver::GetProfile("Hero");
  ASSERT_NE(hero, nullptr);
  const std::string path = dir.Path() + "/Prog/Profile_Hero.json";
  EXPECT_TRUE(Exists(path));
  std::filesystem::remove(path);
  EXPECT_EQ(GameSaver::GetProfile("Hero"), hero) << "the cached record";
  EXPECT_FALSE(Exists(path)) << "the file is not touched again";
}

TEST_F(SaveStoreTest, NamesThatLeaveTheSavesFolderAreRefused) {
  ExpectErrors();
  for (const char* name : {"../escape", "a/b", "/tmp/abs", "..", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    EXPECT_EQ(GameSaver::GetProfile(name), nullptr);
    EXPECT_FALSE(GameSaver::SaveProfile(name));
    EXPECT_GE(log.CountErrors(), 1u);
  }
  EXPECT_FALSE(Exists(dir.Path() + "/escape.json"));
  EXPECT_FALSE(Exists(dir.Path() + "/Profile_../escape.json"));
}

TEST_F(SaveStoreTest, DeleteAllSavesGivesAFreshRecordNextTime) {
  GameSaver::Save().LevelProgress.LevelIndex = 9;
  GameSaver::SaveChanged();
  GameSaver::GetProfile("Hero");
  GameSaver::DeleteAllSaves();
  EXPECT_EQ(GameSaver::GetProfile("Hero"), nullptr) << "an emptied profile stays empty in this process";
  EXPECT_EQ(GameSaver::Save().LevelProgress.LevelIndex, 0);
  EXPECT_EQ(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418), FRESH_JSON);
}

TEST_F(SaveStoreTest, CurrencyAndSellableEntriesAreCreatedOnDemand) {
  GameSaver::Save();
  events.clear();
  CurrencyData& coins = GameSaver::GetCurrencyData(CurrencyType::Coins);
  EXPECT_EQ(coins.Value, 0);
  EXPECT_EQ(events.size(), 2u) << "the new entry is written at once";
  events.clear();
  EXPECT_EQ(&GameSaver::GetCurrencyData(CurrencyType::Coins), &coins);
  EXPECT_TRUE(events.empty()) << "an existing entry writes nothing";
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"("CurrencyDatas":[{"Type":0,"Value":0}])"),
            std::string::npos);

  SellableData& a = GameSaver::GetSellableData("hat");
  SellableData& b = GameSaver::GetSellableData("Hat");
  EXPECT_NE(&a, &b) << "ids are case-sensitive";
  EXPECT_EQ(GameSaver::Save().SellableDatas.size(), 2u);
  GameSaver::GetSellableData("hat").Buy();
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"({"Id":"hat","Has":true})"),
            std::string::npos);
}

TEST_F(SaveStoreTest, AStoredRecordWithoutBalancesStillGivesZeroCoins) {
  UseReleaseBuild(false);
  ASSERT_TRUE(Engine::Files::WriteAtomic(SavePath(), R"({"Settings":{"SoundsOn":false},"LevelProgress":{"LevelIndex":3}})"));
  EXPECT_EQ(GameSaver::Save().LevelProgress.LevelIndex, 3);
  EXPECT_FALSE(GameSaver::Save().Settings.SoundsOn);
  EXPECT_TRUE(GameSaver::Save().Settings.HapticsOn) << "absent fields keep a new record's values";
  EXPECT_EQ(GameSaver::GetCurrencyData(CurrencyType::Coins).Value, 0);
  EXPECT_NE(ReadAll(SavePath()).value_or("").find(R"("CurrencyDatas":[{"Type":0,"Value":0}])"), std::string::npos);
}

TEST_F(SaveStoreTest, PicturesRoundTripAsPlainPng) {
  Engine::Texture picture(3, 2, Engine::Color::Black());
  picture.SetPixel(2, 1, Engine::Color{1, 0, 0, 1});
  ASSERT_TRUE(GameSaver::SaveTexture(picture, "avatar"));
  auto bytes = ReadAll(dir.Path() + "/Prog/avatar.png");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->substr(1, 3), "PNG") << "pictures are never scrambled";
  auto back = GameSaver::LoadTexture("avatar");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->GetPixel(2, 1), (Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(GameSaver::LoadTexture("nobody"), nullptr);

  ExpectErrors();
  EXPECT_FALSE(GameSaver::SaveTexture(picture, "../outside"));
  EXPECT_EQ(GameSaver::LoadTexture("../outside"), nullptr);
  EXPECT_FALSE(Exists(dir.Path() + "/outside.png"));
}

TEST_F(SaveStoreTest, CompleteLevelReportsTheFinishedLevelThenAdvances) {
  GameSaver::CompleteLevel();
  const auto& analytics = runtime->Service<Engine::Sdk::Analytics>().Events();
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0].Name, "1");
  EXPECT_EQ(analytics[0].Status, Engine::Sdk::ProgressionStatus::Complete);
  const auto& notes = runtime->Service<Engine::Sdk::Publisher>().Notifications();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Type, Engine::Sdk::LevelNotification::Kind::Completed);
  EXPECT_EQ(notes[0].Level, Engine::Sdk::LevelType::Regular);
  EXPECT_EQ(notes[0].Number, 1);
  EXPECT_EQ(GameSaver::Save().LevelProgress.LevelIndex, 1);
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"("LevelIndex":1)"),
            std::string::npos);
}

TEST_F(SaveStoreTest, AnInterruptedSaveLeavesThePreviousOneReadable) {
  ExpectErrors();
  GameSaver::Save().LevelProgress.LevelIndex = 6;
  ASSERT_TRUE(GameSaver::SaveChanged());
  events.clear();
  GameSaver::Save().LevelProgress.LevelIndex = 7;
  Engine::Files::SimulateWriteFailureAfter(10);
  EXPECT_FALSE(GameSaver::SaveChanged());
  Engine::Files::SimulateWriteFailureAfter(std::nullopt);
  EXPECT_EQ(events.size(), 1u) << "no saved event for a failed write";
  // A crash mid-write would also leave a partial temporary file beside the save.
  ASSERT_TRUE(Engine::Files::WriteAtomic(dir.Path() + "/Prog/other", "x"));
  std::FILE* partial = std::fopen((SavePath() + ".tmp").c_str(), "w");
  std::fputs("{\"Settings\":{\"Sou", partial);
  std::fclose(partial);

  GameSaver::ResetForTests();
  GameSaver::SetSettingsForTests(std::make_shared<GameSaverSettings>());
  EXPECT_EQ(GameSaver::Save().LevelProgress.LevelIndex, 6) << "the previous save is intact";
  EXPECT_FALSE(log.ContainsError("Decryption of json save failed"));
}
