/*
 * Exercises the analytics, publisher and haptics services of a test runtime, and reads back what
 * each one kept: events and their JSON lines, level notifications, or recorded haptic plays.
 * Analytics tests that need a file point DataDir at a temporary folder before the first event is
 * written. Small recording backends take the place of real services and devices, and what they
 * return decides how a play is recorded. Tests that provoke error logs announce them with
 * ExpectErrors before the bad calls and then count them. Time matters to the publisher and to
 * haptic records, so those tests step frames explicitly.
 */
#include "engine/core/Files.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/WebVibration.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <sstream>

namespace Engine::Sdk {
namespace {

using Engine::Testing::RuntimeTest;
using Engine::Testing::TempDir;

// Parses each line on its own, so an event broken over two lines or otherwise malformed throws and
// fails the test. A file that can't be read gives an empty list, which the callers' size checks
// catch.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  auto text = Files::ReadAll(path);
  if (!text) return lines;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsTest : public RuntimeTest {};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataFolder) {
  TempDir dir;
  runtime->DataDir = Files::Join(dir.Path(), "data");  // created on the first write
  Analytics& analytics = runtime->Service<Analytics>();
  analytics.ProgressionStart("7");
  analytics.Design("LevelStarted", 7);
  analytics.ProgressionComplete("7");
  analytics.Design("Coins", 2.5);
  analytics.Custom("tutorial", {AnalyticsField::Of("status", "begin"), AnalyticsField::Of("seconds", 0.5),
                                AnalyticsField::Of("level", 3.0)});

  auto lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 5u);
  // Comparing parsed objects ignores spacing and the order of keys, so these checks cover content
  // only.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"progression","status":"start","name":"7"})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"design","name":"LevelStarted","value":7})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"event":"progression","status":"complete","name":"7"})"));
  EXPECT_EQ(lines[3]["value"], 2.5);
  // Custom fields keep their order, after the event's name.
  const std::string text = Files::ReadAll(analytics.FilePath()).value_or("");
  // The raw text is searched because parsing would lose the order of the fields. The newlines at
  // both ends show that this is the whole line, and 3.0 is written as 3.
  EXPECT_NE(text.find("\n{\"event\":\"tutorial\",\"status\":\"begin\",\"seconds\":0.5,\"level\":3}\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(analytics.Events()[4].Field("status")->Text, "begin");
  EXPECT_EQ(analytics.Events()[4].Field("seconds")->Number, 0.5);
  // The event's own name is not one of its fields, and looking up a key that isn't there gives
  // null.
  EXPECT_EQ(analytics.Events()[4].Field("name"), nullptr);

  ASSERT_EQ(analytics.Events().size(), 5u);
  // A design event still holds the status Start, though its JSON line has no status.
  EXPECT_EQ(analytics.Events()[1], (AnalyticsEvent{.Type = AnalyticsEvent::Kind::Design,
                                                   .Status = ProgressionStatus::Start,
                                                   .Name = "LevelStarted",
                                                   .Value = 7,
                                                   .Fields = {}}));
}

TEST_F(AnalyticsTest, LinesAreAppendedAcrossRuns) {
  TempDir dir;
  runtime->DataDir = dir.Path();
  runtime->Service<Analytics>().ProgressionStart("1");
  // Copied into a string of its own, because the service goes away with the runtime on the next
  // line.
  std::string path = runtime->Service<Analytics>().FilePath();
  // Ends the first run completely, so the second runtime meets the file as a newly started program
  // would.
  runtime.reset();
  Runtime second;
  second.DataDir = dir.Path();
  second.Service<Analytics>().ProgressionComplete("1");
  // Two lines mean that the second run added to the file; had it started the file afresh, only its
  // own line would be left.
  EXPECT_EQ(ReadLines(path).size(), 2u);
}

TEST_F(AnalyticsTest, NamesThatLookLikeJsonStayInsideTheirLine) {
  TempDir dir;
  runtime->DataDir = dir.Path();
  Analytics& analytics = runtime->Service<Analytics>();
  // Written without escaping, the quote, brace and newline would close the first object and begin
  // a second line that looks like a design event.
  std::string hostile = "a\"}\n{\"event\":\"design\",\"name\":\"x\",\"value\":1}";
  analytics.ProgressionStart(hostile);
  auto lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  // The name comes back unchanged, so it was escaped and not stripped or shortened.
  EXPECT_EQ(lines[0]["name"], hostile);
}

TEST_F(AnalyticsTest, WithoutADataFolderEventsStayInMemory) {
  // An empty folder name switches the file off; it is not taken as the current folder.
  runtime->DataDir.clear();
  Analytics& analytics = runtime->Service<Analytics>();
  analytics.Design("A", 1);
  analytics.Design("B", 2);
  EXPECT_EQ(analytics.Events().size(), 2u);
  EXPECT_TRUE(analytics.FilePath().empty());
  // Two events were sent but one note is expected: the log mentions the missing folder once, not
  // per event.
  int notes = 0;
  for (const auto& line : log.Lines()) notes += line.find("memory only") != std::string::npos ? 1 : 0;
  EXPECT_EQ(notes, 1);
}

TEST_F(AnalyticsTest, BadEventsAreRejectedAndAFailingFileIsReportedOnce) {
  ExpectErrors();
  TempDir dir;
  runtime->DataDir = dir.Path();
  Analytics& analytics = runtime->Service<Analytics>();
  // Nine calls, each refused with one error: empty names for all three kinds of event, values that
  // are not finite, which JSON can't express, an empty field key, the key "event", which would
  // clash with the one every line starts with, and a key used twice. A refused event is not kept
  // in memory either.
  analytics.ProgressionStart("");
  analytics.Design("", 1);
  analytics.Design("NaN", std::nan(""));
  analytics.Design("Inf", INFINITY);
  analytics.Custom("", {});
  analytics.Custom("x", {AnalyticsField::Of("", "a")});
  analytics.Custom("x", {AnalyticsField::Of("event", "a")});
  analytics.Custom("x", {AnalyticsField::Of("a", 1.0), AnalyticsField::Of("a", 2.0)});
  analytics.Custom("x", {AnalyticsField::Of("a", std::nan(""))});
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(log.CountErrors(), 9u);

  // Forgets the nine errors, so the count below is for the failing file alone.
  log.Clear();
  ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir.Path(), "file"), "x"));
  runtime->DataDir = Files::Join(dir.Path(), "file");  // a file where the folder should be
  // Both writes fail, but only the first is reported, so a bad folder doesn't flood the log.
  analytics.Design("A", 1);
  analytics.Design("B", 2);
  EXPECT_EQ(log.CountErrors(), 1u);
  EXPECT_EQ(analytics.Events().size(), 2u);  // still recorded in memory
}

// Turns each call into a short string, so one comparison checks the kind, the arguments and the
// order. It overrides nothing for custom events, so those leave no entry.
struct RecordingAnalytics : IAnalyticsBackend {
  std::vector<std::string> Calls;
  void Progression(ProgressionStatus status, std::string_view name) override {
    Calls.push_back(std::string(status == ProgressionStatus::Start ? "start " : "complete ") + std::string(name));
  }
  void Design(std::string_view name, double value) override {
    // The value is cut to a whole number to keep the text short: 3.0 becomes "LevelStarted=3". A
    // fraction would be lost here.
    Calls.push_back(std::string(name) + "=" + std::to_string(static_cast<int>(value)));
  }
};

TEST_F(AnalyticsTest, ABackendReceivesTheEventsInOrder) {
  auto backend = std::make_shared<RecordingAnalytics>();
  Analytics& analytics = runtime->Service<Analytics>();
  // Set before the first event, so the backend sees all of them. The test keeps its own shared
  // pointer to read the calls afterwards.
  analytics.SetBackend(backend);
  analytics.ProgressionStart("3");
  analytics.Design("LevelStarted", 3);
  analytics.Custom("operation", {AnalyticsField::Of("status", "start")});  // this backend ignores them
  EXPECT_EQ(backend->Calls, (std::vector<std::string>{"start 3", "LevelStarted=3"}));
}

class PublisherTest : public RuntimeTest {};

TEST_F(PublisherTest, ReadyArrivesOnTheFrameAfterInitialisation) {
  Publisher& publisher = runtime->Service<Publisher>();
  std::vector<std::uint64_t> readyFrames;
  publisher.AddReadyListener([&] { readyFrames.push_back(runtime->GetClock().FrameCount); });
  // Adding 100 tells the two listeners apart in the shared list: 4 and 104 mean both ran in frame
  // 4, in the order they were added.
  publisher.AddReadyListener([&] { readyFrames.push_back(100 + runtime->GetClock().FrameCount); });
  // These are frames 0 and 1. Without Initialize, no number of frames makes the publisher ready.
  Frames(2);
  EXPECT_TRUE(readyFrames.empty());
  // Initialises in the middle of frame 3, from inside a running frame, to show that readiness
  // waits for the next frame even then.
  runtime->AddPhaseHandler(FramePhase::Tasks, [&] {
    if (runtime->GetClock().FrameCount == 3) publisher.Initialize();
  });
  Frames(2);  // frames 2 and 3
  EXPECT_FALSE(publisher.IsReady());
  Frames(1);  // frame 4
  EXPECT_TRUE(publisher.IsReady());
  EXPECT_EQ(readyFrames, (std::vector<std::uint64_t>{4, 104}));
  Frames(3);
  EXPECT_EQ(readyFrames.size(), 2u);  // once only

  bool late = false;
  // Once the publisher is ready, a new listener is called before AddReadyListener returns, so late
  // users need no frame to pass.
  publisher.AddReadyListener([&] { late = true; });
  EXPECT_TRUE(late);
}

TEST_F(PublisherTest, InitialisedBeforeTheFirstFrameIsReadyInTheFirstFrame) {
  Publisher& publisher = runtime->Service<Publisher>();
  bool ready = false;
  publisher.AddReadyListener([&] { ready = true; });
  publisher.Initialize();
  publisher.Initialize();  // ignored
  // Initialize itself calls no listener; that waits for the first frame, so code that runs before
  // it can still register.
  EXPECT_FALSE(ready);
  Frames(1);
  EXPECT_TRUE(ready);
}

TEST_F(PublisherTest, LevelNotificationsAreRecordedAndLogged) {
  ExpectErrors();
  Publisher& publisher = runtime->Service<Publisher>();
  publisher.LevelStarted(LevelType::Regular, 7);
  publisher.LevelCompleted(LevelType::Regular, 7, 120.0, "score");
  // A value that is not a number is refused with one error and leaves no record, which is why only
  // two notifications are expected.
  publisher.LevelCompleted(LevelType::Regular, 8, std::nan(""));
  ASSERT_EQ(publisher.Notifications().size(), 2u);
  // A started level has nothing to report yet, so Value keeps its default and Data is empty.
  EXPECT_EQ(publisher.Notifications()[0], (LevelNotification{.Type = LevelNotification::Kind::Started,
                                                             .Level = LevelType::Regular,
                                                             .Number = 7,
                                                             .Value = {},
                                                             .Data = ""}));
  EXPECT_EQ(publisher.Notifications()[1].Value, 120.0);
  EXPECT_EQ(publisher.Notifications()[1].Data, "score");
  EXPECT_TRUE(log.Contains("level started Regular 7"));
  EXPECT_TRUE(log.Contains("level completed Regular 7 value 120 'score'"));
  EXPECT_EQ(log.CountErrors(), 1u);
}

class HapticsTest : public RuntimeTest {};

TEST_F(HapticsTest, PatternsAndVibrationAreRecordedWithoutADevice) {
  Haptics& haptics = runtime->Service<Haptics>();
  EXPECT_FALSE(haptics.HasDevice());
  haptics.Play(HapticPattern::LightImpact);
  // Moves the clock on, so the records show which frame each play belongs to: 0 before this line,
  // 1 after it.
  Frames(1);
  haptics.Play(HapticPattern::None);  // plays nothing
  haptics.Play(HapticPattern::Failure);
  haptics.Vibrate();
  // The second value marks a plain vibration, which is recorded under the pattern None. The third
  // stays false because no device played anything, and the last is the frame. Playing None leaves
  // no entry.
  std::vector<HapticPlay> expected{
      {HapticPattern::LightImpact, false, false, 0},
      {HapticPattern::Failure, false, false, 1},
      {HapticPattern::None, true, false, 1},
  };
  EXPECT_EQ(haptics.Recorded(), expected);
}

TEST_F(HapticsTest, UnknownPatternIsRejected) {
  ExpectErrors();
  Haptics& haptics = runtime->Service<Haptics>();
  // A number outside the known patterns gives an error and no record, unlike None, which is
  // skipped quietly.
  haptics.Play(static_cast<HapticPattern>(42));
  EXPECT_TRUE(haptics.Recorded().empty());
  EXPECT_EQ(log.CountErrors(), 1u);
}

TEST_F(HapticsTest, EveryPatternButNoneRumbles) {
  // Walks the enum by number, so it relies on the patterns being consecutive from Selection to
  // SoftImpact. A pattern added after SoftImpact is not covered until this bound moves.
  for (int p = static_cast<int>(HapticPattern::Selection); p <= static_cast<int>(HapticPattern::SoftImpact); ++p) {
    Rumble r = Haptics::RumbleOf(static_cast<HapticPattern>(p));
    EXPECT_GT(r.Milliseconds, 0) << p;
    // One of the two motors is enough, so a pattern may leave the other at zero.
    EXPECT_GT(std::max(r.LowFrequency, r.HighFrequency), 0) << p;
  }
  EXPECT_EQ(Haptics::RumbleOf(HapticPattern::None).Milliseconds, 0);
  EXPECT_LT(Haptics::RumbleOf(HapticPattern::LightImpact).HighFrequency,
            Haptics::RumbleOf(HapticPattern::HeavyImpact).HighFrequency);
}

TEST_F(HapticsTest, SdlWithoutARumbleDeviceFallsBackToRecording) {
  Haptics& haptics = runtime->Service<Haptics>();
  // A false result leaves the service usable: the next play is still recorded, only not as played
  // on a device.
  EXPECT_FALSE(haptics.UseSdlDevice());  // the test machine has no controller
  haptics.Play(HapticPattern::Success);
  ASSERT_EQ(haptics.Recorded().size(), 1u);
  EXPECT_FALSE(haptics.Recorded()[0].OnDevice);
}

// Answers true for patterns and false for plain vibration, so a test can tell whether the service
// passes on the backend's answer or assumes success.
struct RecordingHaptics : IHapticsBackend {
  std::vector<HapticPattern> Played;
  bool Play(HapticPattern pattern) override {
    Played.push_back(pattern);
    return true;
  }
  bool Vibrate() override { return false; }
};

TEST_F(HapticsTest, ABackendPlaysThePatterns) {
  Haptics& haptics = runtime->Service<Haptics>();
  auto backend = std::make_shared<RecordingHaptics>();
  haptics.SetBackend(backend);
  haptics.Play(HapticPattern::Selection);
  haptics.Vibrate();
  EXPECT_EQ(backend->Played, (std::vector<HapticPattern>{HapticPattern::Selection}));
  // OnDevice repeats what the backend returned: true from Play, false from Vibrate. A request the
  // backend turns down is still recorded.
  EXPECT_TRUE(haptics.Recorded()[0].OnDevice);
  EXPECT_FALSE(haptics.Recorded()[1].OnDevice);
}

}  // namespace
}  // namespace Engine::Sdk

namespace Engine::Sdk {

namespace {

// Adds up the pulses and leaves out the pauses. Even positions are on and odd ones off, so 10, 20,
// 30 gives 10 + 30 = 40; an empty pattern gives 0.
int TotalOn(std::span<const int> steps) {
  int on = 0;
  for (std::size_t i = 0; i < steps.size(); i += 2) on += steps[i];
  return on;
}

}  // namespace

// navigator.vibrate takes on, off, on, ... milliseconds: every pattern but None starts and ends
// with a pulse, stays short, and the kinds a player should tell apart differ.
TEST_F(HapticsTest, EveryPatternVibratesInTheBrowsersFormAndTheKindsDiffer) {
  EXPECT_TRUE(WebVibration::PatternOf(HapticPattern::None).empty());
  // The same walk by number as in the rumble test, so it also depends on consecutive values and on
  // SoftImpact being last.
  for (int p = static_cast<int>(HapticPattern::Selection); p <= static_cast<int>(HapticPattern::SoftImpact); ++p) {
    SCOPED_TRACE(p);
    const std::span<const int> steps = WebVibration::PatternOf(static_cast<HapticPattern>(p));
    ASSERT_FALSE(steps.empty());
    // On and off alternate starting with on, so an odd count ends with a pulse: three entries are
    // pulse, pause, pulse. An even count would end in a pause that nobody feels.
    EXPECT_EQ(steps.size() % 2, 1u) << "ends with a pulse";
    // The limit of 200 ms holds for each entry, pauses included, not for the pattern as a whole.
    for (int ms : steps) EXPECT_TRUE(ms > 0 && ms <= 200) << ms;
  }
  // Strength can't be set in this form, so a stronger impact has to show as more time spent
  // vibrating.
  EXPECT_LT(TotalOn(WebVibration::PatternOf(HapticPattern::LightImpact)),
            TotalOn(WebVibration::PatternOf(HapticPattern::MediumImpact)));
  EXPECT_LT(TotalOn(WebVibration::PatternOf(HapticPattern::MediumImpact)),
            TotalOn(WebVibration::PatternOf(HapticPattern::HeavyImpact)));
  for (HapticPattern notification : {HapticPattern::Success, HapticPattern::Warning, HapticPattern::Failure})
    EXPECT_GT(WebVibration::PatternOf(notification).size(), 1u) << "a notification is more than one tap";
  // Both counts are odd and Success has more than one entry, so Failure has at least five: three
  // pulses or more against two or more.
  EXPECT_GT(WebVibration::PatternOf(HapticPattern::Failure).size(),
            WebVibration::PatternOf(HapticPattern::Success).size());

  // Outside a browser there is no vibrator: requests are recorded as not played.
  Haptics& haptics = runtime->Service<Haptics>();
  // Here the patterns go through the service, whose records show the backend's refusals for both
  // kinds of request.
  haptics.SetBackend(std::make_shared<WebVibration>());
  haptics.Play(HapticPattern::Success);
  haptics.Vibrate();
  ASSERT_EQ(haptics.Recorded().size(), 2u);
  EXPECT_FALSE(haptics.Recorded()[0].OnDevice);
  EXPECT_FALSE(haptics.Recorded()[1].OnDevice);
}

}  // namespace Engine::Sdk
