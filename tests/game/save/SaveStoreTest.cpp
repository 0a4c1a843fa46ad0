/*
 * Checks how the save store keeps its record on disk: fresh, scrambled and plain files, restarts,
 * damaged or unreadable files, a second running copy, and the limits of stored values. Tests work
 * on a real temporary folder and read the files back directly, so the store's answers are compared
 * with the bytes it left. Restart replaces the runtime but keeps the folder, so what the next run
 * knows comes from disk. The first call to Save() loads the record, or writes a fresh one, so
 * settings, build kind and planted files must be in place before it.
 */
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Publisher.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <thread>

using namespace Brivan::GameSaver;
using Engine::Files::Exists;
using Engine::Files::ReadAll;

namespace {

// True when `bytes` is well-formed UTF-8 without encoded surrogates (what strict readers accept).
bool IsStrictUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The lead byte tells how many bytes follow: 0xE2 & 0xF0 is 0xE0, so two more are expected. A
    // stray continuation byte such as 0x80, or anything from 0xF8 up, falls through to 4, which
    // marks it as no lead byte at all.
    const std::size_t extra = c < 0x80             ? 0
                              : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 4;
    // A sequence cut off by the end is refused here, before the bytes after the lead are read:
    // with two bytes left and two expected to follow, 2 <= 2 fails the text.
    if (extra == 4 || bytes.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    if (c == 0xED && static_cast<unsigned char>(bytes[i + 1]) >= 0xA0) return false;  // U+D800..U+DFFF
    i += extra + 1;
  }
  return true;
}

// A new record exactly as written, field order included. Tests compare whole files with it, so a
// field added to the record has to be added here too.
const char* const FRESH_JSON =
    R"({"Settings":{"SoundsOn":true,"HapticsOn":true,"IsNewInput":true},"CurrencyDatas":[],"SellableDatas":[],)"
    R"("LevelProgress":{"LevelIndex":0,"Round":1,"Stars":[]},"TutorialsDone":[],"Equipped":{}})";

// The store is looked up through the current runtime on each call to Saves(). References taken
// from it must not be used after Restart, which destroys that runtime.
class SaveStoreTest : public Engine::Testing::RuntimeTest {
 protected:
  // Tests start as a release build, so files are scrambled unless a test, or PlantPlainSave,
  // switches the kind.
  SaveStoreTest() {
    UseReleaseBuild(true);
    Prepare();
  }
  // The runtime as the game sets it up, with the store's events recorded.
  void Prepare() {
    // The data folder is set before the store is touched, so nothing lands elsewhere. The handlers
    // are added before the first Save(); otherwise the load events would be missed.
    runtime->DataDir = dir.Path();
    Saves().SetSettingsForTests(std::make_shared<GameSaverSettings>());
    Saves().OnBeforeLoadSave.Add([this] { events.push_back("BeforeLoad"); });
    Saves().OnLoadedSave.Add([this] { events.push_back("Loaded"); });
    // Records what the file holds at the moment of the event, which lets a test prove that the
    // event comes before the write and not after it.
    Saves().OnBeforeSavingSave.Add(
        [this] { events.push_back("BeforeSaving:" + ReadAll(SavePath()).value_or("<none>")); });
    Saves().OnSavedSave.Add([this] { events.push_back("Saved"); });
  }
  // The game ends and starts again on the same data folder, as the same build.
  void Restart() {
    // The kind is read before the old runtime goes and set again once the new one exists, so a
    // restart does not change the build.
    const bool release = !Engine::Application::IsDevelopmentBuild();
    // The old runtime must end before the new one opens the folder; while it lives it holds the
    // folder, and the new store would be refused as a second copy of the game.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    UseReleaseBuild(release);
    runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    events.clear();
    Prepare();
  }
  // Writes a development-build (plain) save file as a previous run would have left it.
  void PlantPlainSave(const std::string& text) {
    // The switch to a development build stays in force afterwards, and Restart carries it on. A
    // test that wants the release form must ask for it again.
    UseReleaseBuild(false);
    ASSERT_TRUE(Engine::Files::WriteAtomic(SavePath(), text));
  }
  static void UseReleaseBuild(bool release) { Engine::Application::SetDevelopmentBuildOverride(release ? 0 : 1); }
  std::string SavePath() const { return dir.Path() + "/Prog/SData.json"; }
  // The store of the fixture's runtime.
  GameSaver& Saves() { return GameSaver::Of(*runtime); }
  // The numbers of the damaged copies of the save beside it, lowest (oldest) first.
  std::vector<int> DamagedCopyNumbers() const {
    // An unnumbered "SData.json.damaged" has no dash and is not counted. The numbers are sorted as
    // integers, so 10 comes after 9. The Prog folder must exist, or the directory iterator throws.
    std::vector<int> numbers;
    const std::string prefix = "SData.json.damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/Prog")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) numbers.push_back(std::stoi(name.substr(prefix.size())));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  // What the newest damaged copy holds ("<none>" without one).
  std::string NewestDamaged() const {
    const std::vector<int> numbers = DamagedCopyNumbers();
    if (numbers.empty()) return "<none>";
    return ReadAll(SavePath() + ".damaged-" + std::to_string(numbers.back())).value_or("<unreadable>");
  }

  // Belongs to the fixture and not to the runtime, so the files outlive a Restart.
  Engine::Testing::TempDir dir;
  std::vector<std::string> events;
};

}  // namespace

// The first Save() finds no file, so it makes a new record and writes it at once, without raising
// the saving events.
TEST_F(SaveStoreTest, FirstStartInAReleaseBuildWritesAScrambledFreshRecord) {
  SaveGame& save = Saves().Save();
  EXPECT_EQ(save.LevelProgress.LevelIndex, 0);
  EXPECT_TRUE(save.Settings.SoundsOn);
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeLoad", "Loaded"})) << "no saving events for the fresh record";
  auto bytes = ReadAll(SavePath());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->find("Settings"), std::string::npos) << "scrambled";
  EXPECT_EQ(JsonSaver::EncryptOrDecrypt(*bytes, -418), FRESH_JSON);
}

TEST_F(SaveStoreTest, DevelopmentBuildsWritePlainJson) {
  UseReleaseBuild(false);
  Saves().Save().LevelProgress.LevelIndex = 4;
  ASSERT_TRUE(Saves().SaveChanged());
  EXPECT_EQ(ReadAll(SavePath()).value_or(""),
            R"({"Settings":{"SoundsOn":true,"HapticsOn":true,"IsNewInput":true},"CurrencyDatas":[],"SellableDatas":[],)"
            R"("LevelProgress":{"LevelIndex":4,"Round":1,"Stars":[]},"TutorialsDone":[],"Equipped":{}})");
}

// Development and release builds share the default data folder: each reads what the other wrote
// and goes on writing its own form, so no level is lost to the build kind.
TEST_F(SaveStoreTest, DevelopmentAndReleaseBuildsTakeTurnsOnOneFolderWithoutLosingALevel) {
  // The order covers each change of kind in both directions as well as two release and two
  // development runs in a row.
  const bool builds[] = {false, true, true, false, true, false, false};
  int level = 0;
  for (bool release : builds) {
    SCOPED_TRACE(release ? "release" : "development");
    // Set before Restart, which carries the current kind over into the new run.
    UseReleaseBuild(release);
    Restart();
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, level) << "the other build's progress reads";
    Saves().CompleteLevel();
    // One level is completed in each run, so the run at position i must read back i levels from
    // whichever build wrote last.
    ++level;
    const std::string bytes = ReadAll(SavePath()).value_or("");
    EXPECT_EQ(bytes.find("LevelIndex") == std::string::npos, release) << "written in the build's own form";
  }
  EXPECT_EQ(log.CountErrors(), 0u);
  EXPECT_TRUE(DamagedCopyNumbers().empty()) << "nothing was taken for damaged";
}

// The scrambled form on disk, byte for byte as a release build of any version writes and reads
// it (the default key): changing the scrambling breaks every player's save.
TEST_F(SaveStoreTest, TheScrambledFormOnDiskIsFixed) {
  // {"LevelProgress":{"LevelIndex":3}} scrambled.
  const std::string stored =
      "\xEF\xB8\xA5\xEF\xB9\xBC\xEF\xB8\x92\xEF\xB8\xBB\xEF\xB8\xA8\xEF\xB8\xBB\xEF\xB8\xB2\xEF\xB8\x8E\xEF\xB8\xAC"
      "\xEF\xB8\xB1\xEF\xB8\xB9\xEF\xB8\xAC\xEF\xB8\xBB\xEF\xB8\xAD\xEF\xB8\xAD\xEF\xB9\xBC\xEF\xB9\xA4\xEF\xB8\xA5"
      "\xEF\xB9\xBC\xEF\xB8\x92\xEF\xB8\xBB\xEF\xB8\xA8\xEF\xB8\xBB\xEF\xB8\xB2\xEF\xB8\x97\xEF\xB8\xB0\xEF\xB8\xBA"
      "\xEF\xB8\xBB\xEF\xB8\xA6\xEF\xB9\xBC\xEF\xB9\xA4\xEF\xB9\xAD\xEF\xB8\xA3\xEF\xB8\xA3";
  // The bytes are spelled out and not produced with EncryptOrDecrypt. If the scrambling changed,
  // writing and reading would still agree with each other, and only a fixed file like this one
  // would show it.
  ASSERT_TRUE(Engine::Files::WriteAtomic(SavePath(), stored));
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 3);
  EXPECT_EQ(log.CountErrors(), 0u);
  ASSERT_TRUE(Saves().SaveChanged());
  // {"Settings":{" scrambled: how every record written starts.
  const std::string start =
      "\xEF\xB8\xA5\xEF\xB9\xBC\xEF\xB8\x8D\xEF\xB8\xBB\xEF\xB8\xAA\xEF\xB8\xAA\xEF\xB8\xB7\xEF\xB8\xB0\xEF\xB8\xB9"
      "\xEF\xB8\xAD\xEF\xB9\xBC\xEF\xB9\xA4\xEF\xB8\xA5\xEF\xB9\xBC";
  // Only the start is compared, because the rest depends on the fields and values of the record.
  EXPECT_EQ(ReadAll(SavePath()).value_or("").substr(0, start.size()), start);
}

TEST_F(SaveStoreTest, SaveChangedRaisesAroundTheWrite) {
  Saves().Save();
  events.clear();
  // Taken before the change, so that the text captured by the BeforeSaving event can be matched
  // with the old file.
  const std::string before = ReadAll(SavePath()).value_or("");
  Saves().Save().LevelProgress.LevelIndex = 2;
  ASSERT_TRUE(Saves().SaveChanged());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "BeforeSaving:" + before) << "raised before the file changes";
  EXPECT_EQ(events[1], "Saved");
  EXPECT_NE(ReadAll(SavePath()).value_or(""), before);
}

TEST_F(SaveStoreTest, AFailedWriteIsLoggedAndNotReportedAsSaved) {
  ExpectErrors();
  Saves().Save();
  // The save file's place is taken by a folder: the write cannot land.
  std::filesystem::remove(SavePath());
  // The record is already loaded at this point, so the failure hits the write alone and not the
  // load.
  std::filesystem::create_directories(SavePath());
  events.clear();
  EXPECT_FALSE(Saves().SaveChanged());
  ASSERT_EQ(events.size(), 1u);
  // Only the prefix is compared, since the event also carries whatever could be read at the save
  // path.
  EXPECT_EQ(events[0].rfind("BeforeSaving", 0), 0u);
  EXPECT_GE(log.CountErrors(), 1u);
}

TEST_F(SaveStoreTest, ScramblingIsItsOwnInverseAndKeyZeroIsPlain) {
  for (const std::string& text :
       {std::string(FRESH_JSON), std::string("{}"), std::string("caf\xC3\xA9 \xF0\x9F\x98\x80")}) {
    // Applying the same key twice must give back the same bytes, also for the two-byte and
    // four-byte characters in the texts and for a negative key.
    for (int key : {-418, 1, 0x7FFF, 12345}) {
      EXPECT_EQ(JsonSaver::EncryptOrDecrypt(JsonSaver::EncryptOrDecrypt(text, key), key), text) << key;
    }
    EXPECT_EQ(JsonSaver::EncryptOrDecrypt(text, 0), text);
  }
  UseReleaseBuild(false);  // defaults: no scrambling in development builds
  Saves().Save();
  EXPECT_EQ(ReadAll(SavePath()).value_or(""), FRESH_JSON);
}

TEST_F(SaveStoreTest, ProfilesAreFilesOfTheirOwnAndCached) {
  BaseProfile* hero = Saves().GetProfile("Hero");
  ASSERT_NE(hero, nullptr);
  const std::string path = dir.Path() + "/Prog/Profile_Hero.json";
  EXPECT_TRUE(Exists(path));
  // The file is removed behind the store's back: a second call that went to disk would create it
  // again, so its absence proves that the cached record was returned.
  std::filesystem::remove(path);
  EXPECT_EQ(Saves().GetProfile("Hero"), hero) << "the cached record";
  EXPECT_FALSE(Exists(path)) << "the file is not touched again";
}

TEST_F(SaveStoreTest, NamesThatLeaveTheSavesFolderAreRefused) {
  ExpectErrors();
  // The names climb out, hold a separator, are absolute or are empty. Each must be refused for
  // reading and for writing alike.
  for (const char* name : {"../escape", "a/b", "/tmp/abs", "..", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    EXPECT_EQ(Saves().GetProfile(name), nullptr);
    EXPECT_FALSE(Saves().SaveProfile(name));
    EXPECT_GE(log.CountErrors(), 1u);
  }
  EXPECT_FALSE(Exists(dir.Path() + "/escape.json"));
  EXPECT_FALSE(Exists(dir.Path() + "/Profile_../escape.json"));
}

// The settings asset names the saves folder and file; none of them may lead out of the data
// folder: each such value is refused (said) and the default used.
TEST_F(SaveStoreTest, SaveSettingsThatLeadOutOfTheDataFolderAreRefused) {
  ExpectErrors();
  Engine::Testing::TempDir outside;
  struct Case {
    std::string Directory;
    std::string Name;
  };
  // "Prog/../../escape" starts inside the data folder and still climbs out, so looking at the
  // first part of a path is not enough. Each row spoils either the folder or the file name and
  // leaves the other valid.
  const Case cases[] = {
      {outside.Path(), "SData"},
      {"../escape", "SData"},
      {"Prog/../../escape", "SData"},
      {"", "SData"},
      {"Prog", "../../escape"},
      {"Prog", outside.Path() + "/x"},
      {"Prog", "a/b"},
      {"Prog", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Directory + " | " + c.Name);
    // Every row needs a new store, because the previous row has already loaded its record and
    // saved under its own settings.
    Restart();
    log.Clear();
    auto settings = std::make_shared<GameSaverSettings>();
    settings->SetSavesRelativeDirectory(c.Directory);
    settings->SetSaveName(c.Name);
    Saves().SetSettingsForTests(settings);
    EXPECT_TRUE(log.ContainsError("leads outside the data folder"));
    EXPECT_EQ(Saves().SavesFullDirectory(), dir.Path() + "/Prog");
    EXPECT_EQ(Saves().Settings().SaveName(), "SData");
    // Refusing a setting must not stop the game from saving; the default folder and name take
    // over.
    Saves().Save().LevelProgress.LevelIndex = 2;
    EXPECT_TRUE(Saves().SaveChanged());
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
  EXPECT_FALSE(Exists(dir.Path() + "/../escape.json"));
  EXPECT_FALSE(Exists(dir.Path() + "/escape"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  // Catches a stray file or folder under any name, which the checks for particular paths above
  // could miss.
  EXPECT_EQ(names, (std::vector<std::string>{"Prog"})) << "only the saves folder in the data folder";

  log.Clear();
  auto fine = std::make_shared<GameSaverSettings>();
  fine->SetSavesRelativeDirectory("Saves/Deep");
  Saves().SetSettingsForTests(fine);
  EXPECT_EQ(log.CountErrors(), 0u) << "a folder inside the data folder is fine";
  EXPECT_EQ(Saves().SavesFullDirectory(), dir.Path() + "/Saves/Deep");
}

TEST_F(SaveStoreTest, DeleteAllSavesGivesAFreshRecordNextTime) {
  Saves().Save().LevelProgress.LevelIndex = 9;
  Saves().SaveChanged();
  Saves().GetProfile("Hero");
  Saves().DeleteAllSaves();
  // The profile was cached before the wipe. It is now null and is not created again, whereas the
  // main record below starts afresh.
  EXPECT_EQ(Saves().GetProfile("Hero"), nullptr) << "an emptied profile stays empty in this process";
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0);
  EXPECT_EQ(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418), FRESH_JSON);
}

TEST_F(SaveStoreTest, CurrencyAndSellableEntriesAreCreatedOnDemand) {
  Saves().Save();
  events.clear();
  CurrencyData& coins = Saves().GetCurrencyData(CurrencyType::Coins);
  EXPECT_EQ(coins.Value, 0);
  // The two events are the one before the write and the one after it, so a single write took
  // place.
  EXPECT_EQ(events.size(), 2u) << "the new entry is written at once";
  events.clear();
  // Addresses are compared: the second request must hand out the entry inside the record and not a
  // copy or a duplicate.
  EXPECT_EQ(&Saves().GetCurrencyData(CurrencyType::Coins), &coins);
  EXPECT_TRUE(events.empty()) << "an existing entry writes nothing";
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418)
                .find(R"("CurrencyDatas":[{"Type":0,"Value":0}])"),
            std::string::npos);

  SellableData& a = Saves().GetSellableData("hat");
  SellableData& b = Saves().GetSellableData("Hat");
  EXPECT_NE(&a, &b) << "ids are case-sensitive";
  EXPECT_EQ(Saves().Save().SellableDatas.size(), 2u);
  // Nothing in the test saves after Buy, so the flag can be in the file only because Buy wrote it.
  Saves().GetSellableData("hat").Buy(Saves());
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"({"Id":"hat","Has":true})"),
            std::string::npos);
}

TEST_F(SaveStoreTest, AStoredRecordWithoutBalancesStillGivesZeroCoins) {
  UseReleaseBuild(false);
  // The planted record lacks the balances and most settings. What is missing is filled from a new
  // record, while SoundsOn and LevelIndex keep the stored values.
  ASSERT_TRUE(
      Engine::Files::WriteAtomic(SavePath(), R"({"Settings":{"SoundsOn":false},"LevelProgress":{"LevelIndex":3}})"));
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 3);
  EXPECT_FALSE(Saves().Save().Settings.SoundsOn);
  EXPECT_TRUE(Saves().Save().Settings.HapticsOn) << "absent fields keep a new record's values";
  EXPECT_EQ(Saves().GetCurrencyData(CurrencyType::Coins).Value, 0);
  EXPECT_NE(ReadAll(SavePath()).value_or("").find(R"("CurrencyDatas":[{"Type":0,"Value":0}])"), std::string::npos);
}

TEST_F(SaveStoreTest, TutorialsDoneAreKeptAcrossARestartAndAnOlderSaveHasNone) {
  PlantPlainSave(R"({"Settings":{"SoundsOn":true},"LevelProgress":{"LevelIndex":5}})");  // from before tutorials
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 5) << "the older save still loads";
  EXPECT_FALSE(Saves().IsTutorialDone("Loop"));

  Saves().MarkTutorialDone("Loop");
  Saves().MarkTutorialDone("TweezersOperation");
  Saves().MarkTutorialDone("Loop");  // once is enough
  // Marks are written at once and in the order they were made; the repeated "Loop" adds no second
  // entry.
  EXPECT_NE(ReadAll(SavePath()).value_or("").find(R"("TutorialsDone":["Loop","TweezersOperation"])"),
            std::string::npos);

  Restart();
  EXPECT_TRUE(Saves().IsTutorialDone("Loop"));
  EXPECT_TRUE(Saves().IsTutorialDone("TweezersOperation"));
  EXPECT_FALSE(Saves().IsTutorialDone("SuctionOperation"));
  Saves().ForgetTutorial("Loop");  // "How to play" shows it again
  // The second restart shows that forgetting is stored too and not merely dropped from memory.
  Restart();
  EXPECT_FALSE(Saves().IsTutorialDone("Loop"));
  EXPECT_TRUE(Saves().IsTutorialDone("TweezersOperation"));

  PlantPlainSave(R"({"TutorialsDone":"Loop"})");  // not a list: damaged, kept aside
  ExpectErrors();
  Restart();
  EXPECT_FALSE(Saves().IsTutorialDone("Loop"));
  EXPECT_EQ(DamagedCopyNumbers(), std::vector<int>{1});
}

TEST_F(SaveStoreTest, PicturesRoundTripAsPlainPng) {
  Engine::Texture picture(3, 2, Engine::Color::Black());
  // A single red pixel in the far corner of a picture that is not square would show up rows and
  // columns swapped or an image flipped on the way through the file.
  picture.SetPixel(2, 1, Engine::Color{1, 0, 0, 1});
  ASSERT_TRUE(Saves().SaveTexture(picture, "avatar"));
  auto bytes = ReadAll(dir.Path() + "/Prog/avatar.png");
  ASSERT_TRUE(bytes.has_value());
  // A PNG file starts with one signature byte followed by these three letters, so they are
  // readable only if the file was not scrambled.
  EXPECT_EQ(bytes->substr(1, 3), "PNG") << "pictures are never scrambled";
  auto back = Saves().LoadTexture("avatar");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->GetPixel(2, 1), (Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(Saves().LoadTexture("nobody"), nullptr);

  ExpectErrors();
  EXPECT_FALSE(Saves().SaveTexture(picture, "../outside"));
  EXPECT_EQ(Saves().LoadTexture("../outside"), nullptr);
  EXPECT_FALSE(Exists(dir.Path() + "/outside.png"));
}

TEST_F(SaveStoreTest, CompleteLevelAdvancesAndSavesAndLeavesTheReportsToTheFlow) {
  // The count starts at index 0, so completing it returns level number 1 and moves the index to 1.
  // Analytics and publisher must stay silent, because the reports are left to the caller.
  EXPECT_EQ(Saves().CompleteLevel(), 1) << "the one-based number of the level just completed";
  EXPECT_TRUE(runtime->Service<Engine::Sdk::Analytics>().Events().empty());
  EXPECT_TRUE(runtime->Service<Engine::Sdk::Publisher>().Notifications().empty());
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 1);
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"("LevelIndex":1)"),
            std::string::npos);
}

TEST_F(SaveStoreTest, AnInterruptedSaveLeavesThePreviousOneReadable) {
  ExpectErrors();
  Saves().Save().LevelProgress.LevelIndex = 6;
  ASSERT_TRUE(Saves().SaveChanged());
  events.clear();
  Saves().Save().LevelProgress.LevelIndex = 7;
  Engine::Files::SimulateWriteFailureAfter(10);
  EXPECT_FALSE(Saves().SaveChanged());
  // Lifted before the next writes, because WriteAtomic, which the test uses below to plant files,
  // must work again.
  Engine::Files::SimulateWriteFailureAfter(std::nullopt);
  EXPECT_EQ(events.size(), 1u) << "no saved event for a failed write";
  // A crash mid-write would also leave a partial temporary file beside the save.
  ASSERT_TRUE(Engine::Files::WriteAtomic(dir.Path() + "/Prog/other", "x"));
  // Holds ".tmp-" in the middle of an ordinary profile name. Clearing leftovers by searching for
  // that text anywhere would delete a real file.
  ASSERT_TRUE(Engine::Files::WriteAtomic(dir.Path() + "/Prog/Profile_a.tmp-b.json", "{}"));
  for (const char* leftover : {".tmp", ".tmp-a1B2c3"}) {
    std::FILE* partial = std::fopen((SavePath() + leftover).c_str(), "w");
    std::fputs("{\"Settings\":{\"Sou", partial);
    std::fclose(partial);
  }

  Restart();
  // Level 7 existed only in memory when its write failed, so the next run must find the 6 saved
  // before it.
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 6) << "the previous save is intact";
  EXPECT_FALSE(log.ContainsError("Decryption of json save failed"));
  EXPECT_FALSE(Exists(SavePath() + ".tmp")) << "what interrupted writes left is cleared at start";
  EXPECT_FALSE(Exists(SavePath() + ".tmp-a1B2c3"));
  EXPECT_TRUE(Exists(dir.Path() + "/Prog/other")) << "other files stay";
  EXPECT_TRUE(Exists(dir.Path() + "/Prog/Profile_a.tmp-b.json"));
}

// --- files that exist but cannot be used -----------------------------------------------------------

TEST_F(SaveStoreTest, ASimulatedReadFailureEndsWithItsRuntime) {
  PlantPlainSave(R"({"LevelProgress":{"LevelIndex":5}})");
  // Set on the store of the runtime that is about to end; the store of the next runtime must not
  // inherit it.
  Saves().SimulateReadFailure(EIO);
  Restart();
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 5) << "the next run reads the disk as it is";
}

// A save the game may not read (no permission, a failing disk) is no damaged save: it stays where
// it is, the run plays from memory without saving and says so once, and the next run that can
// read it goes on from it.
TEST_F(SaveStoreTest, ASaveThatCannotBeReadStaysWhereItIsAndTheRunPlaysWithoutSaving) {
  ExpectErrors();
  const std::string stored = R"({"LevelProgress":{"LevelIndex":5}})";
  PlantPlainSave(stored);
  for (int error : {EACCES, EIO}) {
    SCOPED_TRACE(error);
    Restart();
    log.Clear();
    // Set before the first Save(), since that call is the one that reads the file.
    Saves().SimulateReadFailure(error);
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0) << "play goes on from memory";
    // The disk works again from here on, yet the run must go on refusing to save. The record in
    // memory began at 0, and writing it would replace the stored level 5.
    Saves().SimulateReadFailure(std::nullopt);
    EXPECT_TRUE(log.ContainsError("cannot read")) << "the failure is said";
    // Taken after the first message; the three saving attempts below must not add to it.
    const std::size_t said = log.CountErrors();
    EXPECT_FALSE(Saves().SaveChanged());
    Saves().CompleteLevel();
    Saves().GetSellableData("hat").Buy(Saves());
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 1) << "progress is kept in memory";
    EXPECT_EQ(log.CountErrors(), said) << "said once, not at every save";
    EXPECT_EQ(ReadAll(SavePath()).value_or(""), stored) << "the file is left as it is";
    EXPECT_TRUE(DamagedCopyNumbers().empty()) << "and not taken for damaged";
  }
  Restart();
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 5) << "readable again, the progress is there";
}

// Each damaged load keeps its own copy, named by a number that counts up; the oldest beyond the
// few kept go first, and the log says where each copy went.
TEST_F(SaveStoreTest, EveryDamagedSaveIsKeptUnderItsOwnNameAndOnlyTheNewestFewStay) {
  ExpectErrors();
  // Two more than are kept, so the copies numbered 1 and 2 have to be dropped.
  const int loads = JsonSaver::DAMAGED_COPIES + 2;
  for (int i = 1; i <= loads; ++i) {
    // The closing brace is missing, so the text cannot be parsed, and the number inside shows
    // later which load each copy came from.
    PlantPlainSave("{\"damaged\":" + std::to_string(i));
    Restart();
    log.Clear();
    Saves().Save();
    EXPECT_TRUE(log.Contains(SavePath() + ".damaged-" + std::to_string(i))) << "the log says where it went";
  }
  std::vector<int> expected;
  for (int i = loads - JsonSaver::DAMAGED_COPIES + 1; i <= loads; ++i) expected.push_back(i);
  EXPECT_EQ(DamagedCopyNumbers(), expected) << "the oldest were dropped";
  for (int i : expected)
    EXPECT_EQ(ReadAll(SavePath() + ".damaged-" + std::to_string(i)).value_or(""), "{\"damaged\":" + std::to_string(i));
  EXPECT_TRUE(log.Contains("dropped the oldest damaged copy"));

  // A copy from before numbered copies counts as the oldest.
  std::filesystem::remove_all(dir.Path() + "/Prog");
  // The unnumbered copy stays and takes no number, so the first new copy is still called 1.
  PlantPlainSave("old");
  std::filesystem::rename(SavePath(), SavePath() + ".damaged");
  PlantPlainSave("new");
  Restart();
  Saves().Save();
  EXPECT_EQ(ReadAll(SavePath() + ".damaged").value_or(""), "old");
  EXPECT_EQ(ReadAll(SavePath() + ".damaged-1").value_or(""), "new");
}

TEST_F(SaveStoreTest, ADamagedSaveThatCannotBeMovedAsideStaysAndNothingIsWrittenUntilItCan) {
  ExpectErrors();
  const std::string damaged = R"({"LevelProgress":{"LevelIndex":)";
  PlantPlainSave(damaged);
  // A folder with something in it cannot be replaced by renaming a file onto it, so moving the
  // damaged save aside fails.
  std::filesystem::create_directories(SavePath() + ".damaged-1/taken");  // the aside name is a folder
  Restart();
  SaveGame& save = Saves().Save();
  EXPECT_EQ(save.LevelProgress.LevelIndex, 0) << "play goes on from memory";
  EXPECT_EQ(ReadAll(SavePath()).value_or(""), damaged) << "the original is not written over";

  save.LevelProgress.LevelIndex = 3;
  events.clear();
  // SaveChanged has to get the damaged file out of the way first. While that fails it writes
  // nothing, and only the event before saving is raised.
  EXPECT_FALSE(Saves().SaveChanged());
  EXPECT_EQ(events.size(), 1u) << "no saved event";
  EXPECT_EQ(ReadAll(SavePath()).value_or(""), damaged);

  std::filesystem::remove_all(SavePath() + ".damaged-1");  // the way is clear again
  // The retry happens inside an ordinary save: the damaged file is moved to its numbered name,
  // then the record held in memory is written, so neither is lost.
  EXPECT_TRUE(Saves().SaveChanged());
  EXPECT_EQ(ReadAll(SavePath() + ".damaged-1").value_or(""), damaged);
  EXPECT_NE(ReadAll(SavePath()).value_or("").find(R"("LevelIndex":3)"), std::string::npos);
}

// --- two copies of the game, interrupted and hostile writes ------------------------------------------

TEST_F(SaveStoreTest, ASecondCopyOfTheGameOnTheSameFolderSaysSoAndDoesNotSave) {
  ExpectErrors();
  Saves().Save().LevelProgress.LevelIndex = 2;
  ASSERT_TRUE(Saves().SaveChanged());
  const std::string first = ReadAll(SavePath()).value_or("");
  {
    // The fixture's runtime is still alive and holds the folder, so this one may read the saves
    // but not change them.
    Engine::Runtime second;  // a second copy of the game
    second.DataDir = dir.Path();
    GameSaver& other = GameSaver::Of(second);
    UseReleaseBuild(true);  // the same build as the first copy
    other.SetSettingsForTests(std::make_shared<GameSaverSettings>());
    log.Clear();
    EXPECT_EQ(other.Save().LevelProgress.LevelIndex, 2) << "it reads the saves";
    EXPECT_TRUE(log.ContainsError("another copy of the game"));
    other.Save().LevelProgress.LevelIndex = 8;
    EXPECT_FALSE(other.SaveChanged());
    other.GetCurrencyData(CurrencyType::Coins);  // a new entry is not written either
    other.DeleteAllSaves();                      // nor are the first copy's files deleted
    EXPECT_EQ(ReadAll(SavePath()).value_or(""), first) << "the first copy's save is untouched";
  }
  // The second runtime has ended by now. Its end must not have released the hold of the first one.
  Saves().Save().LevelProgress.LevelIndex = 4;
  EXPECT_TRUE(Saves().SaveChanged()) << "the first copy still holds the folder";
}

TEST_F(SaveStoreTest, ALinkPlantedUnderTheTemporaryNameIsNotFollowed) {
  ExpectErrors();
  Saves().Save();
  const std::string outside = dir.Path() + "/outside.txt";
  ASSERT_TRUE(Engine::Files::WriteAtomic(outside, "keep"));
  // The link sits where a temporary file might be written. Opening it and writing through it would
  // overwrite the file outside.
  std::filesystem::create_symlink(outside, SavePath() + ".tmp");
  Saves().Save().LevelProgress.LevelIndex = 1;
  EXPECT_TRUE(Saves().SaveChanged());
  EXPECT_EQ(ReadAll(outside).value_or(""), "keep");
  // symlink_status does not follow links, so this proves that the save is a file of its own and
  // not the planted link moved into place.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));

  Restart();
  Saves().Save();
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(SavePath() + ".tmp")))
      << "the planted link is cleared at start";
  EXPECT_EQ(ReadAll(outside).value_or(""), "keep") << "and what it pointed at stays";
}

TEST_F(SaveStoreTest, ConcurrentWritersNeverShowAReaderAPartialFile) {
  // The two texts differ in length and in letter, so a cut-off file or a mixture of both equals
  // neither of them.
  const std::string a = std::string(4000, 'a');
  const std::string b = std::string(3000, 'b');
  const std::string path = dir.Path() + "/shared.json";
  ASSERT_TRUE(Engine::Files::WriteAtomic(path, a));
  std::atomic<bool> stop{false};
  // Needs no atomic: only the reader thread changes it, and it is read here after that thread has
  // been joined.
  std::size_t bad = 0;
  std::thread reader([&] {
    while (!stop) {
      auto text = ReadAll(path);
      if (!text || (*text != a && *text != b)) ++bad;
    }
  });
  std::thread writerA([&] {
    for (int i = 0; i < 300; ++i) Engine::Files::WriteAtomic(path, a);
  });
  for (int i = 0; i < 300; ++i) Engine::Files::WriteAtomic(path, b);
  // Both writers finish before the reader is told to stop, so it keeps reading for as long as
  // files are being replaced.
  writerA.join();
  stop = true;
  reader.join();
  EXPECT_EQ(bad, 0u) << "reads saw an empty, missing or spliced file";
}

// --- entries and records stay where their holders look -----------------------------------------------

TEST_F(SaveStoreTest, EntriesKeptByTheCallerStayValidAsTheListsGrowAndAcrossAWipe) {
  CurrencyData& coins = Saves().GetCurrencyData(CurrencyType::Coins);
  SellableData& hat = Saves().GetSellableData("hat");
  for (int i = 1; i < 20; ++i) {  // a vector would have moved its entries several times over
    Saves().GetCurrencyData(static_cast<CurrencyType>(i));
    Saves().GetSellableData("item-" + std::to_string(i));
  }
  coins.Value = 125;
  hat.Has = true;
  EXPECT_EQ(Saves().Save().CurrencyDatas.front().Value, 125) << "the caller's entry is the record's";
  EXPECT_TRUE(Saves().GetSellableData("hat").Has);
  EXPECT_EQ(&Saves().GetCurrencyData(CurrencyType::Coins), &coins);

  SaveGame& old = Saves().Save();
  // The wipe puts a new record in place, but the old one has to stay alive because callers may
  // still hold references into it, as coins and old do here.
  Saves().DeleteAllSaves();
  coins.Value = 7;  // held across the wipe: a write goes to the old record, not to freed memory
  old.LevelProgress.LevelIndex = 9;
  EXPECT_EQ(Saves().GetCurrencyData(CurrencyType::Coins).Value, 0) << "the wiped record starts from zero";
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0);
}

// --- what a stored file may hold -----------------------------------------------------------------------

TEST_F(SaveStoreTest, NumbersOutOfRangeOrOfTheWrongKindMakeTheFileDamaged) {
  ExpectErrors();
  struct Case {
    const char* Field;
    const char* Value;
  };
  // Some of these would turn into believable numbers if they were merely cut down: 4294967297 is
  // 2^32 + 1 and would become level 1 in 32 bits. The rest are of the wrong kind, such as a bool
  // or a string for a number.
  const Case refused[] = {
      {"LevelIndex", "1e99"},
      {"LevelIndex", "2147483648"},
      {"LevelIndex", "4294967297"},
      {"LevelIndex", "-2147483649"},
      {"LevelIndex", "true"},
      {"LevelIndex", "2.75"},
      {"LevelIndex", "\"3\""},
      {"LevelIndex", "1e300"},
      {"Value", "1e99"},
      {"Value", "18446744073709551615"},
      {"Type", "false"},
      {"SoundsOn", "1"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.Field) + " = " + c.Value);
    // Only the field under test gets the bad value and the others get valid ones, so a refusal can
    // be blamed on that field. Doubled braces are how fmt writes a literal brace.
    const std::string text = fmt::format(
        R"({{"Settings":{{"SoundsOn":{}}},"CurrencyDatas":[{{"Type":{},"Value":{}}}],"LevelProgress":{{"LevelIndex":{}}}}})",
        std::string(c.Field) == "SoundsOn" ? c.Value : "true", std::string(c.Field) == "Type" ? c.Value : "0",
        std::string(c.Field) == "Value" ? c.Value : "5", std::string(c.Field) == "LevelIndex" ? c.Value : "1");
    PlantPlainSave(text);
    Restart();
    log.Clear();
    // One bad field rejects the whole record. With a bad "Value" the file still holds a valid
    // LevelIndex of 1, yet the result must be 0 with no currencies.
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0);
    EXPECT_TRUE(Saves().Save().CurrencyDatas.empty());
    EXPECT_TRUE(log.ContainsError("Decryption of json save failed"));
    EXPECT_EQ(NewestDamaged(), text) << "kept aside";
  }
  for (int index : {INT_MAX - 1, INT_MIN, -5, 0}) {
    PlantPlainSave(fmt::format(R"({{"LevelProgress":{{"LevelIndex":{}}}}})", index));
    Restart();
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, index) << "every 32-bit value reads";
  }
  // The largest int reads as the largest index whose level number still fits.
  PlantPlainSave(fmt::format(R"({{"LevelProgress":{{"LevelIndex":{}}}}})", INT_MAX));
  Restart();
  // The level number is the index plus one, so INT_MAX itself is lowered to INT_MAX - 1 on load;
  // otherwise the number shown for it would overflow.
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX);
  EXPECT_EQ(LevelProgress::MAX_LEVEL_INDEX + 1, INT_MAX);
}

TEST_F(SaveStoreTest, CompletingTheLastRepresentableLevelSaturates) {
  // From INT_MAX - 2 the first completion returns INT_MAX - 1 and moves to the highest index. The
  // second returns INT_MAX and leaves the index there, as does every later one.
  Saves().Save().LevelProgress.LevelIndex = LevelProgress::MAX_LEVEL_INDEX - 1;
  EXPECT_EQ(Saves().CompleteLevel(), INT_MAX - 1);
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX);
  EXPECT_EQ(Saves().CompleteLevel(), INT_MAX);
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX);
  EXPECT_EQ(Saves().CompleteLevel(), INT_MAX) << "the same number again past it";
}

// A campaign of three patients played twice over: each patient keeps its best stars, the last
// one starts the next round, and both are read back after a restart. A save from before rounds
// and stars is in round 1 with none.
TEST_F(SaveStoreTest, EachPatientsBestStarsAndTheRoundAreKeptAcrossRestarts) {
  PlantPlainSave(R"({"LevelProgress":{"LevelIndex":7}})");
  Restart();
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 7);
  EXPECT_EQ(Saves().Save().LevelProgress.Round, 1) << "an older save is in the first round";
  EXPECT_TRUE(Saves().Save().LevelProgress.Stars.empty());
  // Rounds count from 1, so a stored 0 or negative round is read as 1 and the file is not treated
  // as damaged.
  for (int round : {0, -3}) {
    PlantPlainSave(fmt::format(R"({{"LevelProgress":{{"LevelIndex":3,"Round":{}}}}})", round));
    Restart();
    EXPECT_EQ(Saves().Save().LevelProgress.Round, 1) << "stored round " << round;
  }

  PlantPlainSave(R"({"LevelProgress":{"LevelIndex":0}})");
  Restart();
  struct Step {
    int Stars;
    std::vector<int> Best;
    int Round;
  };
  // Patients are index % 3. Step four raises the first patient from 2 to 3, step five scores 1
  // against a best of 3 and changes nothing, and step six raises the last patient from 1 to 2 and
  // opens round 3.
  const Step steps[] = {
      {2, {2}, 1},       {3, {2, 3}, 1},    {1, {2, 3, 1}, 2},  // the last patient: round 2
      {3, {3, 3, 1}, 2}, {1, {3, 3, 1}, 2}, {2, {3, 3, 2}, 3},  // a worse run keeps the best
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "level index " << index);
    EXPECT_EQ(Saves().CompleteLevel(index % 3, step.Stars, 3), index + 1);
    ++index;
    // A restart after each step, with no save by the test itself, shows that CompleteLevel wrote
    // the stars and the round along with the index.
    Restart();
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, index);
    EXPECT_EQ(Saves().Save().LevelProgress.Stars, step.Best);
    EXPECT_EQ(Saves().Save().LevelProgress.Round, step.Round);
  }
  // 3 + 3 + 2 = 8 over all three patients, and 3 + 3 = 6 when the list has two.
  EXPECT_EQ(Saves().TotalStars(3), 8);
  EXPECT_EQ(Saves().TotalStars(2), 6) << "only the patients of the list count";
  EXPECT_EQ(Saves().TotalStars(40), 8) << "the ones not treated count none";
  // Each entry is brought into 0 to 3 before adding: 7 gives 3, -2 gives 0 and the two huge ones
  // give 3 each, so 9. Added as they stand, two INT_MAX would overflow.
  Saves().Save().LevelProgress.Stars = {7, -2, INT_MAX, INT_MAX};
  EXPECT_EQ(Saves().TotalStars(4), 9) << "a hand-edited entry counts 0 to 3";

  // A patient outside the list keeps nothing, and without a list no round begins.
  Saves().Save().LevelProgress.Stars.clear();
  // Three completions follow, for patient -1, for patient 4 of 3 and for a list of length 0. Each
  // still moves the index, from 6 to 9, but stores no stars and leaves the round at 3.
  Saves().Save().LevelProgress.LevelIndex = 6;
  Saves().CompleteLevel(-1, 3, 3);
  Saves().CompleteLevel(4, 3, 3);
  Saves().CompleteLevel(0, 3, 0);
  EXPECT_TRUE(Saves().Save().LevelProgress.Stars.empty());
  EXPECT_EQ(Saves().Save().LevelProgress.Round, 3);
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 9);

  // Stars are integers like every number of the record.
  ExpectErrors();
  // A fraction, a bool, an object and a bare number in place of the list each make the whole
  // record unusable, so the valid level 4 is not read either.
  for (const char* stars : {"[2, 2.5]", "[true]", "{\"a\": 1}", "3"}) {
    SCOPED_TRACE(stars);
    PlantPlainSave(fmt::format(R"({{"LevelProgress":{{"LevelIndex":4,"Stars":{}}}}})", stars));
    Restart();
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0) << "taken for damaged";
  }
}

TEST_F(SaveStoreTest, BytesAfterTheRecordMakeTheFileDamaged) {
  ExpectErrors();
  const std::string record = R"({"LevelProgress":{"LevelIndex":4}})";
  // The strings with a zero byte are built with an explicit length; without it they would end at
  // that byte. A reader that stopped after the first complete object would accept most of these
  // and report level 4.
  for (const std::string& text : {record + std::string("\0garbage", 8), record + " x", record + "}", record + record,
                                  std::string("\0", 1) + record}) {
    SCOPED_TRACE(testing::PrintToString(text));
    PlantPlainSave(text);
    Restart();
    log.Clear();
    EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0);
    EXPECT_TRUE(log.ContainsError("Decryption of json save failed"));
    EXPECT_EQ(NewestDamaged(), text);
  }
  PlantPlainSave(record + "\n");
  Restart();
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 4) << "white space after the record is fine";
}

TEST_F(SaveStoreTest, NonAsciiTextIsWrittenAsEscapesAndStaysValidUtf8WhenScrambled) {
  // … – “ ” € ™ ✓ and a character outside the basic plane.
  const std::string id =
      "\xE2\x80\xA6\xE2\x80\x93\xE2\x80\x9C\xE2\x80\x9D\xE2\x82\xAC\xE2\x84\xA2\xE2\x9C\x93 \xF0\x9F\x98\x80";
  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "release" : "development");
    // Each build kind starts from an empty folder, so the entry is created and written by that
    // kind alone.
    std::filesystem::remove_all(dir.Path() + "/Prog");
    UseReleaseBuild(release);
    Restart();
    Saves().GetSellableData(id).Buy(Saves());
    const std::string bytes = ReadAll(SavePath()).value_or("");
    EXPECT_TRUE(IsStrictUtf8(bytes));
    const std::string text = release ? JsonSaver::EncryptOrDecrypt(bytes, -418) : bytes;
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_NE(text.find(R"(\u2026\u2013\u201c\u201d\u20ac\u2122\u2713 \ud83d\ude00)"), std::string::npos) << text;
    Restart();
    ASSERT_EQ(Saves().Save().SellableDatas.size(), 1u);
    EXPECT_EQ(Saves().Save().SellableDatas[0].Id, id);
    EXPECT_TRUE(Saves().Save().SellableDatas[0].Has);
  }
  // Files written before, with the characters themselves (scrambled into lone surrogates), read.
  const std::string old = R"({"SellableDatas":[{"Id":")" + id + R"(","Has":true}]})";
  // The helper writes any text as it stands, here an already scrambled one, but it also switches
  // to a development build, so the release kind is set again before the restart.
  PlantPlainSave(JsonSaver::EncryptOrDecrypt(old, -418));
  UseReleaseBuild(true);
  Restart();
  ASSERT_EQ(Saves().Save().SellableDatas.size(), 1u);
  EXPECT_EQ(Saves().Save().SellableDatas[0].Id, id);
}

// --- the store's state belongs to the runtime ----------------------------------------------------------

TEST_F(SaveStoreTest, WithoutASettingsAssetTheDefaultsApplyQuietly) {
  Engine::Testing::TempDir noAssets;
  // Built by hand and not with Restart, which would supply settings through Prepare; here the
  // store has to look for them and find none.
  runtime.reset();
  runtime = std::make_unique<Engine::Runtime>();
  runtime->AssetsRoot = noAssets.Path();
  runtime->DataDir = dir.Path();
  EXPECT_EQ(Saves().Settings().SaveName(), "SData");
  EXPECT_EQ(Saves().SavesFullDirectory(), dir.Path() + "/Prog");
  Saves().Save();
  EXPECT_TRUE(Exists(SavePath()));
  EXPECT_EQ(log.CountErrors(), 0u);
}

TEST_F(SaveStoreTest, ANewRuntimeStartsWithAnUntouchedStore) {
  Saves().Save().LevelProgress.LevelIndex = 3;  // changed in memory only
  // Together with the level above and the handler below, this gives the old run three things held
  // in memory alone, none of which may reach the new one.
  Saves().Settings().SetSaveName("Other");
  int savedInOldRun = 0;
  Saves().OnSavedSave.Add([&] { ++savedInOldRun; });

  Engine::Testing::TempDir noAssets;
  runtime.reset();
  runtime = std::make_unique<Engine::Runtime>();
  runtime->AssetsRoot = noAssets.Path();
  runtime->DataDir = dir.Path();
  UseReleaseBuild(true);  // the same build as the old run
  EXPECT_EQ(Saves().Settings().SaveName(), "SData") << "settings are looked up again";
  // The first Save() of the old run wrote a fresh record with level 0 before the 3 was set in
  // memory, and ending a runtime does not save.
  EXPECT_EQ(Saves().Save().LevelProgress.LevelIndex, 0) << "the record is read again from the file";
  EXPECT_TRUE(Saves().SaveChanged());
  EXPECT_EQ(savedInOldRun, 0) << "handlers of the old run are gone with it";
}

// The store belongs to its runtime, not to whichever runtime was made last: with another run alive
// (a preview beside the game, a second test runtime) it still saves under its own data folder, with
// its own settings, and the other run's store is another one.
TEST_F(SaveStoreTest, AStoreKeepsToItsOwnRuntimeWhileAnotherIsCurrent) {
  Engine::Testing::TempDir otherDir;
  Engine::Runtime other;  // the newest runtime: the current one from here on
  other.DataDir = otherDir.Path();
  UseReleaseBuild(true);  // both runs are of one build
  GameSaver::Of(other).SetSettingsForTests(std::make_shared<GameSaverSettings>());
  GameSaver& mine = Saves();
  // Each runtime must have a store of its own; if both were the same object, the checks below
  // would compare it with itself.
  ASSERT_NE(&mine, &GameSaver::Of(other));
  EXPECT_EQ(mine.SavesFullDirectory(), dir.Path() + "/Prog");
  mine.Save().LevelProgress.LevelIndex = 6;
  EXPECT_TRUE(mine.SaveChanged());
  EXPECT_NE(JsonSaver::EncryptOrDecrypt(ReadAll(SavePath()).value_or(""), -418).find(R"("LevelIndex":6)"),
            std::string::npos);
  // Has to come before the next line, because the other store's first Save() writes a fresh record
  // into its own folder.
  EXPECT_FALSE(Exists(otherDir.Path() + "/Prog/SData.json")) << "nothing reaches the other run's folder";
  EXPECT_EQ(GameSaver::Of(other).Save().LevelProgress.LevelIndex, 0);
}
