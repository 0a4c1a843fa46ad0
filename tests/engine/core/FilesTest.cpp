/*
 * Exercises file writing and reading, and the preferences stored on top of them, against throwaway
 * folders. A write either replaces the whole file or leaves the old one, and its outcome shows up
 * in the return value, the error log and an event. Event subscribers and simulated failures belong
 * to a runtime, so some tests switch runtimes to see what stays behind. Preferences go to
 * prefs.json in the runtime's DataDir, which must be set before the first value is read.
 */
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "tests/common/TestRuntime.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
using Engine::Testing::RuntimeTest;
using Engine::Testing::TempDir;

TEST(FilesTest, AtomicWriteReplacesWholeFilesAndReportsFailure) {
  TempDir dir;
  // Nothing here creates "nested", so the first write has to make the folder itself.
  const std::string path = dir.Path() + "/nested/save.json";
  ASSERT_TRUE(Files::WriteAtomic(path, "first"));
  ASSERT_TRUE(Files::WriteAtomic(path, "second"));
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "second");
  EXPECT_FALSE(Files::Exists(path + ".tmp")) << "no temporary file is left behind";

  // Capturing starts after the two good writes, so the single error counted below belongs to the
  // blocked write.
  LogCapture capture;
  // A folder where the file should be: the write fails and says so, the folder stays.
  std::filesystem::create_directories(dir.Path() + "/blocked");
  EXPECT_FALSE(Files::WriteAtomic(dir.Path() + "/blocked", "x"));
  EXPECT_EQ(capture.CountErrors(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/blocked"));
  // A missing file gives no value rather than an empty text. Other checks use value_or("") so that
  // a missing file fails the comparison instead of throwing.
  EXPECT_FALSE(Files::ReadAll(dir.Path() + "/absent").has_value());
}

TEST(FilesTest, SafeRelativePaths) {
  struct Case {
    const char* Path;
    bool Safe;
  };
  // Dots are refused only as a whole path part: "a..b" is an ordinary name, while "a/../../b"
  // enters a, leaves it and then climbs one level above the start.
  for (const Case& c : {Case{"profile", true}, Case{"pics/a.png", true}, Case{"a..b", true}, Case{"", false},
                        Case{"/etc/passwd", false}, Case{"..", false}, Case{"a/../../b", false}, Case{"a\\b", false},
                        Case{"../x", false}}) {
    EXPECT_EQ(Files::IsSafeRelativePath(c.Path), c.Safe) << c.Path;
  }
}

using FileLayerTest = RuntimeTest;

TEST_F(FileLayerTest, DataWrittenEventFires) {
  TempDir dir;
  std::string seen;
  auto id = Files::OnDataWritten().Add([&](const std::string& p) { seen = p; });
  Files::WriteAtomic(dir.Path() + "/f", "x");
  // The handler writes to a local of this test, so it is removed before that local goes out of
  // scope.
  Files::OnDataWritten().Remove(id);
  EXPECT_EQ(seen, dir.Path() + "/f");
}

TEST_F(FileLayerTest, ANewRuntimeStartsWithNoWriteSubscribersAndRealWrites) {
  TempDir dir;
  const std::string path = dir.Path() + "/f";
  // Both lists are declared outside the block so that they can still be read once the inner
  // runtime is gone.
  std::vector<std::string> first, second;
  Files::OnDataWritten().Add([&](const std::string& p) { first.push_back(p); });
  // With 0 the very next write on this runtime fails. It stays pending while the inner runtime
  // does its own writes.
  Files::SimulateWriteFailureAfter(0);
  {
    // Construction makes this runtime the current one, and the end of the block hands that role
    // back to the fixture's runtime.
    Runtime next;
    Files::OnDataWritten().Add([&](const std::string& p) { second.push_back(p); });
    EXPECT_TRUE(Files::WriteAtomic(path, "new")) << "the other runtime's simulated failure stays with it";
    EXPECT_TRUE(first.empty()) << "the other runtime's subscriber is not called";
    EXPECT_EQ(second, std::vector<std::string>{path});
    // A service writing for its own runtime raises that runtime's event.
    Files::OnDataWritten(*runtime).Raise("elsewhere");
    EXPECT_EQ(first, std::vector<std::string>{"elsewhere"});
  }
  ExpectErrors();
  EXPECT_FALSE(Files::WriteAtomic(path, "lost")) << "back on the first runtime, its failure holds";
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "new");
  EXPECT_EQ(second.size(), 1u);
}

TEST(FilesWithoutRuntime, WritesSucceedAndRaiseNothing) {
  // The test means nothing if an earlier one left a runtime current, so this is checked first.
  ASSERT_FALSE(Runtime::HasCurrent());
  TempDir dir;
  EXPECT_TRUE(Files::WriteAtomic(dir.Path() + "/f", "x"));
  EXPECT_EQ(Files::ReadAll(dir.Path() + "/f").value_or(""), "x");
}

class PreferencesTest : public RuntimeTest {
 protected:
  TempDir dir;
};

TEST_F(PreferencesTest, ValuesPersistInTheDataFolder) {
  runtime->DataDir = dir.Path();
  EXPECT_EQ(Preferences::GetInt("Sound", 1), 1);
  // The stored 0 differs from the default of 1 used when reading, so getting 0 back proves that
  // the value was found.
  Preferences::SetInt("Sound", 0);
  Preferences::SetInt("Level", 12);
  Preferences::DeleteKey("Level");
  // The old runtime takes its loaded values with it, so what is read below must come from the
  // folder. The new one has to be told that folder again.
  runtime = std::make_unique<Runtime>();
  runtime->DataDir = dir.Path();
  EXPECT_TRUE(Preferences::HasKey("Sound"));
  EXPECT_EQ(Preferences::GetInt("Sound", 1), 0);
  EXPECT_FALSE(Preferences::HasKey("Level"));
}

TEST_F(PreferencesTest, DamagedFileReadsAsDefaults) {
  ExpectErrors();
  // The broken text is in place before DataDir points at it, so the first read meets it.
  ASSERT_TRUE(Files::WriteAtomic(dir.Path() + "/prefs.json", "{not json"));
  runtime->DataDir = dir.Path();
  EXPECT_EQ(Preferences::GetInt("Sound", 3), 3);
  EXPECT_TRUE(log.ContainsError("damaged"));
  // Setting a value after the damage replaces the broken file at once, without a separate save
  // call.
  Preferences::SetInt("Sound", 4);
  EXPECT_NE(Files::ReadAll(dir.Path() + "/prefs.json").value_or("").find("\"Sound\": 4"), std::string::npos);
}

TEST_F(FileLayerTest, AWriteThatFailsHalfwayLeavesTheOldFile) {
  ExpectErrors();
  TempDir dir;
  const std::string path = dir.Path() + "/save.json";
  ASSERT_TRUE(Files::WriteAtomic(path, "old contents"));
  // Set after the good write, so that only the replacement runs into it.
  Files::SimulateWriteFailureAfter(3);
  EXPECT_FALSE(Files::WriteAtomic(path, "new contents that never land"));
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "old contents");
  EXPECT_FALSE(Files::Exists(path + ".tmp"));
  EXPECT_TRUE(log.ContainsError("No space left"));
  // An empty optional lifts the simulated failure, and the same path can be written again.
  Files::SimulateWriteFailureAfter(std::nullopt);
  EXPECT_TRUE(Files::WriteAtomic(path, "new contents"));
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "new contents");
}

// What a bounded read refuses, before reading a byte of it: what is no regular file (a FIFO with no
// writer would block an ordinary open forever) and what is larger than the limit.
TEST(FilesTest, ALimitedReadRefusesFifosFoldersAndFilesOverTheLimitBeforeReading) {
  TempDir dir;
  const std::string fifo = dir.Path() + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.Path() + "/big";
  {
    std::FILE* file = std::fopen(big.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // One byte over the limit of 4096, while "fits" below is exactly 4096 bytes and must be read:
    // the limit itself is allowed.
    ASSERT_EQ(::ftruncate(::fileno(file), 4097), 0);  // sparse: nothing written, 4097 bytes long
    std::fclose(file);
  }
  ASSERT_TRUE(Files::WriteAtomic(dir.Path() + "/fits", std::string(4096, 'x')));
  struct Case {
    std::string Path;
    Files::ReadProblem Problem;
    const char* Says;
  };
  // /dev/zero never ends yet reports no size, so a size check alone would let it through; the kind
  // of file has to be checked too.
  const Case cases[] = {
      {fifo, Files::ReadProblem::NotRegular, "not a regular file"},
      {dir.Path(), Files::ReadProblem::NotRegular, "not a regular file"},
      {"/dev/zero", Files::ReadProblem::NotRegular, "not a regular file"},
      {big, Files::ReadProblem::TooLarge, "4097 bytes, more than the 4096"},
      {dir.Path() + "/none", Files::ReadProblem::Missing, "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    const Files::LimitedRead read = Files::ReadLimited(c.Path, 4096);
    EXPECT_FALSE(read.Text.has_value());
    EXPECT_EQ(read.Problem, c.Problem);
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << read.Error;
  }
  const Files::LimitedRead fits = Files::ReadLimited(dir.Path() + "/fits", 4096);
  EXPECT_EQ(fits.Problem, Files::ReadProblem::None);
  EXPECT_EQ(fits.Text.value_or(""), std::string(4096, 'x'));
}
