// Recording and replaying pointer input: the file format and its refusals, the frame each event
// is played back in, the command line around it, and a recorded level of the scripted player
// replayed end to end to the same save and the same last frame.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Host.h"
#include "game/input/UIInput.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Engine::InputRecording;
using Engine::PointerEventKind;
using Engine::Testing::TempDir;

// A file that cannot be opened reads as an empty string, not as an error. A test that compares two
// files therefore has to show first that one of them has content, as the end-to-end replay does
// for the save and the picture.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is closed when the function returns, so the text is on disk before the caller loads
// it. Binary mode keeps the line ends as given, which the line numbers in the expected errors
// count on.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// What one run of the game left behind. Status stays -1 until App::Run has returned.
struct ReplayRunResult {
  int Status = -1;
  std::string Out;
  std::vector<Engine::LogEntry> Log;
  // Looks at Error entries alone, so the same text logged at a lower level does not satisfy a test
  // that expects a refusal.
  [[nodiscard]] bool ErrorContains(const std::string& text) const {
    for (const auto& e : Log)
      if (e.Level == Engine::LogLevel::Error && e.Text.find(text) != std::string::npos) return true;
    return false;
  }
};

// Runs the game in this process with its output and log collected. A parse error fails the test
// but does not stop here, so these arguments must be ones the parser accepts; refusals by the
// parser are tested through ParseCommandLine directly.
ReplayRunResult RunCommandLine(const std::vector<std::string>& args) {
  App::ParseResult parsed = App::ParseCommandLine(args);
  EXPECT_EQ(parsed.Error, "");
  ReplayRunResult result;
  // Has to exist before App::Run is called, because the refusals that the tests look for are
  // logged inside that call.
  Engine::LogCapture capture;
  testing::internal::CaptureStdout();
  result.Status = App::Run(parsed.Values);
  result.Out = testing::internal::GetCapturedStdout();
  result.Log = capture.Entries;
  return result;
}

// --- the file -------------------------------------------------------------------------------------

TEST(InputRecordingTest, TextRoundTripsEveryFieldAndPositionExactly) {
  InputRecording r;
  // The largest 64-bit unsigned value: reading the seed through a signed integer or a double would
  // change it.
  r.Seed = 18446744073709551615ull;
  r.Width = 270;
  r.Height = 480;
  r.Scene = "sandbox/Scalpel";
  // With 100 frames the valid indices are 0 to 99, so the last event below sits on the last frame
  // allowed.
  r.Frames = 100;
  // Positions that decimal text with too few digits would change.
  r.Events = {{0, PointerEventKind::Down, 0, {0.1f, -56.4581146f}},
              {0, PointerEventKind::Move, 9, {1e-7f, 123456.789f}},
              {99, PointerEventKind::Up, 3, {std::nextafter(270.0f, 300.0f), -0.0f}}};
  InputRecording back;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse(r.ToText(), back, error)) << error;
  EXPECT_EQ(back.Seed, r.Seed);
  EXPECT_EQ(back.Width, 270);
  EXPECT_EQ(back.Height, 480);
  EXPECT_EQ(back.Scene, r.Scene);
  EXPECT_EQ(back.Frames, 100u);
  EXPECT_EQ(back.Events, r.Events);
  // Writing the parsed recording again must give the same text, which also covers whatever the
  // comparisons by value treat as equal, such as 0 and -0.
  EXPECT_EQ(back.ToText(), r.ToText());

  InputRecording plain;  // no seed, no scene: neither line is written, and neither comes back
  // Parses into the same object as before on purpose. It still holds the seed and the scene of the
  // first recording, so the checks below also show that a parse clears fields the new text does
  // not mention.
  ASSERT_TRUE(InputRecording::Parse(plain.ToText(), back, error)) << error;
  EXPECT_FALSE(back.Seed.has_value());
  EXPECT_EQ(back.Scene, "");
}

TEST(InputRecordingTest, RefusesMalformedAndHostileFilesSayingWhere) {
  const std::string head = "scrubin-input 1\nwindow 540x960\nframes 10\n";
  struct Case {
    std::string Text;
    std::string Error;
  };
  // Each case pairs a text with a part of the message it must give. The values sit close to a
  // rule: with 10 frames the last valid index is 9, so frame 10 is refused; 1e39 is too large for
  // a float, while 2e6 fits in one and is still refused as a position.
  const Case cases[] = {
      {"", "empty"},
      {"hello\n", "line 1: not a recording"},
      {"scrubin-input 2\nwindow 540x960\nframes 1\nend\n", "line 1: version 2"},
      {head, "no 'end' line"},
      {head + "end", "cut short"},
      {head + "end\n3 down 0 1 1\n", "line 5: text after 'end'"},
      {"scrubin-input 1\nframes 10\nend\n", "missing the 'window' line"},
      {"scrubin-input 1\nwindow 540x960\n0 down 0 1 1\nend\n", "line 3: events before"},
      {head + "frames 11\nend\n", "line 4: 'frames' given twice"},
      {head + "speed 2\nend\n", "line 4: unknown line 'speed'"},
      {head + "1 down 0 1 1\nseed 3\nend\n", "line 5: header line 'seed' after the events"},
      {"scrubin-input 1\nwindow 10x960\nframes 1\nend\n", "line 2: bad window"},
      {"scrubin-input 1\nwindow 540x960\nframes 99999999999\nend\n", "line 3: bad frames"},
      {"scrubin-input 1\nseed -1\nwindow 540x960\nframes 1\nend\n", "line 2: bad seed"},
      {"scrubin-input 1\nscene ../../etc/passwd\nwindow 540x960\nframes 1\nend\n", "line 2: bad scene"},
      {"scrubin-input 1\nscene /abs\nwindow 540x960\nframes 1\nend\n", "line 2: bad scene"},
      {head + "10 down 0 1 1\nend\n", "line 4: frame '10' is not one of the 10 frames"},
      {head + "5 down 0 1 1\n4 up 0 1 1\nend\n", "line 5: frame 4 comes after frame 5"},
      {head + "1 tap 0 1 1\nend\n", "line 4: unknown event 'tap'"},
      {head + "1 down 10 1 1\nend\n", "line 4: pointer '10'"},
      {head + "1 down -1 1 1\nend\n", "line 4: pointer '-1'"},
      {head + "1 down 0 nan 1\nend\n", "line 4: bad position"},
      {head + "1 down 0 1 inf\nend\n", "line 4: bad position"},
      {head + "1 down 0 1 1e39\nend\n", "line 4: bad position"},
      {head + "1 down 0 1 2e6\nend\n", "line 4: bad position"},
      {head + "1 down 0 0x10 1\nend\n", "line 4: bad position"},
      {head + "1 down 0 1\nend\n", "line 4: an event is"},
      {head + "1 down 0 1 1 1\nend\n", "line 4: too many fields"},
  };
  for (const Case& c : cases) {
    InputRecording out;
    out.Frames = 777;  // untouched on failure
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(c.Text, out, error)) << c.Text;
    EXPECT_NE(error.find(c.Error), std::string::npos) << "for:\n" << c.Text << "got: " << error;
    // The marker set before the parse must survive: a refused text leaves the caller's recording
    // as it was, not half filled with the lines read before the bad one.
    EXPECT_EQ(out.Frames, 777u);
  }
}

TEST(InputRecordingTest, SceneNamesArePlainNamesUnderTheScenesFolder) {
  // Folders are separated by single forward slashes, and letters, digits, '-' and '_' pass. The
  // names refused below include empty parts, absolute paths, and any use of a dot, blank,
  // backslash or colon, so a name from a recording cannot lead out of the folder or carry an
  // extension.
  for (const char* good : {"Main", "sandbox/Scalpel", "a-b_c/D2"}) EXPECT_TRUE(Engine::IsPlainSceneName(good)) << good;
  for (const char* bad : {"", "..", "a/../b", "/etc", "a//b", "a/", "a b", "a\\b", "C:x", "a.json"})
    EXPECT_FALSE(Engine::IsPlainSceneName(bad)) << bad;
}

TEST(InputRecordingTest, LoadNamesTheFileAndSaveLeavesNoPartialFile) {
  TempDir dir;
  InputRecording r;
  std::string error;
  EXPECT_FALSE(InputRecording::Load(dir.Path() + "/none.txt", r, error));
  EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
  WriteFile(dir.Path() + "/bad.txt", "scrubin-input 1\nwindow 540x960\nframes 1\n0 down 0 1\nend\n");
  EXPECT_FALSE(InputRecording::Load(dir.Path() + "/bad.txt", r, error));
  EXPECT_NE(error.find("bad.txt': line 4"), std::string::npos) << error;

  // Two frames make index 1 the last valid one, which is where the event below is placed.
  r.Frames = 2;
  r.Events = {{1, PointerEventKind::Down, 0, {5, 6}}};
  ASSERT_TRUE(r.Save(dir.Path() + "/ok.txt", error)) << error;
  EXPECT_EQ(ReadFile(dir.Path() + "/ok.txt"), r.ToText());
  // The parent folder does not exist, and Save must report that with the path instead of creating
  // the folder.
  EXPECT_FALSE(r.Save(dir.Path() + "/missing/x.txt", error));
  EXPECT_NE(error.find("missing/x.txt"), std::string::npos) << error;
}

// --- frames -----------------------------------------------------------------------------------

// What a frame's input phase left: one line per pointer.
std::string Snapshot(const Engine::PointerInput& input) {
  std::string out;
  for (const Engine::PointerState& p : input.Pointers())
    out += std::to_string(p.Id) + (p.Pressed ? "P" : "") + (p.Released ? "R" : "") + (p.Held ? "H" : "") + "@" +
           std::to_string(p.Position.x) + "," + std::to_string(p.Position.y) + " ";
  return out;
}

TEST(InputRecordingTest, PlaybackAppliesEachEventInTheFrameThatAppliedItWhenRecorded) {
  InputRecording recording;
  std::vector<std::string> recorded;
  {
    // The recording side has its own runtime, which ends with this block, so no pointer state can
    // carry over into the playback below.
    Engine::Runtime runtime;
    auto& input = runtime.Service<Engine::PointerInput>();
    // Writes into the recording declared outside the block, which therefore outlives it.
    Engine::InputRecorder recorder(input, recording);
    // Input queued during a frame's logic, like the scripted player's, goes to the next frame.
    int step = 0;
    // The handler captures step by reference and so sees the loop's current value. The Late phase
    // comes after the frame's input has been applied, so the down sent in step 2 belongs to frame
    // 3 and the up sent in step 4 to frame 5.
    runtime.AddPhaseHandler(Engine::FramePhase::Late, [&] {
      if (step == 2) input.PointerDown(1, {30, 40});
      if (step == 4) input.PointerUp(1, {31, 41});
    });
    input.PointerDown(0, {1, 2});  // before the first frame
    for (step = 0; step < 7; ++step) {
      if (step == 1) input.PointerMove(0, {3, 4});
      if (step == 3) {
        // A tap and a second tap before one frame: the second waits for the next frame.
        input.PointerUp(0, {3, 4});
        input.PointerDown(0, {5, 5});
        input.PointerUp(0, {5, 5});
      }
      runtime.StepFrames(1);
      recorded.push_back(Snapshot(input));
    }
    // Parse refuses an event whose frame is not below this count. The last one here, the up sent
    // in the Late phase of step 4, falls in frame 5, so 7 covers them all.
    recording.Frames = 7;
  }
  // Seven calls were made: down, move and three tap events for pointer 0 after the first down and
  // move, plus one down and one up for pointer 1. None may be merged or lost, even where a frame
  // put an event off.
  ASSERT_EQ(recording.Events.size(), 7u);
  EXPECT_EQ(recording.Events.front().Frame, 0u);
  EXPECT_EQ(recording.Events[2].Frame, 3u);  // the Late-phase down of frame 2 is applied in frame 3

  InputRecording back;
  std::string error;
  // The playback works from the parsed text, not from the recording in memory, so the file format
  // is part of what must reproduce the frames.
  ASSERT_TRUE(InputRecording::Parse(recording.ToText(), back, error)) << error;
  Engine::Runtime runtime;
  auto& input = runtime.Service<Engine::PointerInput>();
  Engine::InputPlayback playback(back);
  std::vector<std::string> replayed;
  for (int frame = 0; frame < 7; ++frame) {
    // Must come before the step: the events due are queued first and the frame's input phase then
    // applies them. Injected after it, they would all show up one frame late.
    playback.InjectDue(input);
    runtime.StepFrames(1);
    replayed.push_back(Snapshot(input));
  }
  // Compares frame by frame, so an event applied in the wrong frame fails even if the pointers end
  // up in the same state.
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(playback.Injected(), back.Events.size());
}

// --- the window's focus ---------------------------------------------------------------------------

TEST(HostFocusTest, LosingTheFocusPausesTimeSoundAndMusicAndRegainingItRestoresThem) {
  Engine::Runtime runtime;
  auto host = Engine::Platform::Host::CreateHeadless(64, 64);
  host->Install(runtime);
  // Neither this nor the volume below is 1, so a host that restored a default instead of the
  // values it found would be caught.
  runtime.GetClock().TimeScale = 0.5;
  auto& audio = runtime.Service<Engine::Audio>();
  audio.SetMasterVolume(0.8f);
  // The null backend never decodes: an OGG header is clip enough.
  auto music = Engine::AudioClip::FromBytes({'O', 'g', 'g', 'S'}, "music");
  auto saw = Engine::AudioClip::FromBytes({'O', 'g', 'g', 'S'}, "saw");
  audio.PlayMusic(music, 0.5f);
  const std::uint32_t loop = audio.StartLoop(saw);
  runtime.Service<Engine::PointerInput>().PointerDown(0, {10, 10});

  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  host->HandleEvent(runtime, event);
  // If the second loss stored the values again it would store a time scale and volume of 0, and
  // regaining the focus would then leave the game frozen and silent.
  host->HandleEvent(runtime, event);  // twice: the first pause's values are kept
  EXPECT_TRUE(host->Paused());
  EXPECT_EQ(runtime.GetClock().TimeScale, 0);
  EXPECT_EQ(audio.MasterVolume(), 0);
  EXPECT_TRUE(audio.Paused());
  EXPECT_TRUE(audio.Music().Paused);
  EXPECT_EQ(audio.Music().Clip, music) << "held, not stopped: it goes on from where it was";
  // Frames go on being stepped during the pause, but with a time scale of 0 they must not advance
  // the game's time.
  const double before = runtime.GetClock().Time;
  runtime.StepFrames(10);
  EXPECT_EQ(runtime.GetClock().Time, before);
  ASSERT_EQ(runtime.Service<Engine::PointerInput>().Pointers().size(), 0u);  // pressed and released

  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  host->HandleEvent(runtime, event);
  EXPECT_FALSE(host->Paused());
  EXPECT_EQ(runtime.GetClock().TimeScale, 0.5);
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.8f);
  EXPECT_FALSE(audio.Music().Paused);
  // The loop started before the pause must still be there, since pausing holds sounds and does not
  // end them.
  EXPECT_EQ(audio.ActiveLoops().size(), 1u);
  audio.StopLoop(loop);
  host->HandleEvent(runtime, event);  // focus without a pause first changes nothing
  EXPECT_EQ(runtime.GetClock().TimeScale, 0.5);
  runtime.StepFrames(1);
  EXPECT_GT(runtime.GetClock().Time, before);
}

// --- the command line -----------------------------------------------------------------------------

TEST(ReplayCommandLineTest, ReplayTakesItsRunFromTheFileSoTheOptionsThatSetItAreRefused) {
  // An empty Error means the arguments must parse; otherwise it is a part of the expected message.
  struct Case {
    std::vector<std::string> Args;
    std::string Error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--record", "r.txt", "--autoplay", "--seed", "3", "--window", "270x480"}, ""},
      {{"--replay", "r.txt", "--headless", "--screenshot", "x.png"}, ""},
      {{"--record"}, "--record needs a file name"},
      {{"--replay="}, "--replay needs a file name"},
      {{"--record", "a", "--replay", "b"}, "cannot go together"},
      {{"--replay", "r.txt", "--autoplay"}, "cannot go with --autoplay"},
      {{"--replay", "r.txt", "--seed", "1"}, "cannot go with --seed"},
      {{"--replay", "r.txt", "--scene", "Main"}, "cannot go with --scene"},
      {{"--replay", "r.txt", "--window", "270x480"}, "cannot go with --window"},
  };
  for (const Case& c : cases) {
    App::ParseResult r = App::ParseCommandLine(c.Args);
    if (c.Error.empty()) {
      EXPECT_EQ(r.Error, "") << c.Args[0];
    } else {
      EXPECT_NE(r.Error.find(c.Error), std::string::npos) << "got: " << r.Error;
    }
  }
  // A page's query names no files.
  App::ParseResult page = App::ParseQueryString("?record=/tmp/x&replay=/tmp/y");
  EXPECT_EQ(page.Error, "");
  // The two keys are passed over without an error, so a page opened with them still starts, but
  // neither sets a path.
  EXPECT_FALSE(page.Values.Record || page.Values.Replay);
}

// --- end to end -----------------------------------------------------------------------------------

TEST(ReplayRunTest, AReplayedLevelOfTheScriptedPlayerEndsInTheSameSaveAndTheSameLastFrame) {
  TempDir dir;
  const std::string recording = dir.Path() + "/level.rec";
  // The frame count is a generous limit; the scripted player is expected to complete the level and
  // end the run before it. The seed and window size given here go into the recording, and the
  // replay has to take them from there.
  ReplayRunResult recorded =
      RunCommandLine({"--autoplay", "--levels", "1", "--frames", "20000", "--window", "270x480", "--seed", "7",
                      "--record", recording, "--screenshot", dir.Path() + "/a.png", "--data-dir", dir.Path() + "/a"});
  ASSERT_EQ(recorded.Status, 0);
  ASSERT_NE(recorded.Out.find("level 1 completed"), std::string::npos) << recorded.Out;
  const std::string save = ReadFile(dir.Path() + "/a/Prog/SData.json");
  // Level indices start at 0, so index 1 means that level 1 is done. Without this check two runs
  // that both failed to make progress could match.
  ASSERT_NE(Engine::Testing::ReadSaveText(dir.Path() + "/a/Prog/SData.json").find("\"LevelIndex\":1"),
            std::string::npos)
      << save;

  // Given no seed, size or player, and a data folder of its own, so a matching result cannot come
  // from the first run's save.
  ReplayRunResult replayed =
      RunCommandLine({"--replay", recording, "--screenshot", dir.Path() + "/b.png", "--data-dir", dir.Path() + "/b"});
  ASSERT_EQ(replayed.Status, 0);
  EXPECT_EQ(replayed.Out.find("level 1 completed"), std::string::npos) << "the scripted player ran in the replay";
  EXPECT_EQ(ReadFile(dir.Path() + "/b/Prog/SData.json"), save);
  const std::string frame = ReadFile(dir.Path() + "/a.png");
  // Two pictures that are both missing would read as equal empty strings, so the first must have
  // content before they are compared.
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(ReadFile(dir.Path() + "/b.png"), frame);

  // The input is what finishes the level: without its second half the replay ends elsewhere.
  InputRecording cut;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(recording, cut, error)) << error;
  ASSERT_GT(cut.Events.size(), 4u);
  // Drops the later events and leaves the header alone, so the seed, window and frame count are
  // the same and the input is the one difference. More than 4 events means at least 2 remain.
  cut.Events.resize(cut.Events.size() / 2);
  ASSERT_TRUE(cut.Save(dir.Path() + "/cut.rec", error)) << error;
  ReplayRunResult partial =
      RunCommandLine({"--replay", dir.Path() + "/cut.rec", "--headless", "--data-dir", dir.Path() + "/c"});
  // A replay reports whether it ran, not whether the level was finished, so the shortened one
  // still returns 0.
  EXPECT_EQ(partial.Status, 0);
  EXPECT_NE(ReadFile(dir.Path() + "/c/Prog/SData.json"), save);
}

TEST(ReplayRunTest, AnUnreadableRecordingIsRefusedBeforeTheRunStarts) {
  TempDir dir;
  WriteFile(dir.Path() + "/bad.rec", "scrubin-input 1\nscene ../x\nwindow 540x960\nframes 5\nend\n");
  ReplayRunResult bad = RunCommandLine({"--replay", dir.Path() + "/bad.rec", "--headless", "--data-dir", dir.Path()});
  EXPECT_EQ(bad.Status, App::EXIT_BAD_ARGUMENTS);
  EXPECT_TRUE(bad.ErrorContains("bad.rec': line 2: bad scene")) << (bad.Log.empty() ? "" : bad.Log.back().Text);

  ReplayRunResult missing =
      RunCommandLine({"--replay", dir.Path() + "/none.rec", "--headless", "--data-dir", dir.Path()});
  EXPECT_EQ(missing.Status, App::EXIT_BAD_ARGUMENTS);

  // A FIFO (or any file that is not a regular one) is refused without opening it for reading,
  // which would wait for a writer for ever.
  const std::string fifo = dir.Path() + "/pipe.rec";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One path for each kind that is not a regular file: a pipe, a folder and a character device. If
  // the pipe were opened for reading, the test would hang here instead of failing.
  for (const std::string& odd : {fifo, dir.Path(), std::string("/dev/null")}) {
    SCOPED_TRACE(odd);
    ReplayRunResult refused = RunCommandLine({"--replay", odd, "--headless", "--data-dir", dir.Path()});
    EXPECT_EQ(refused.Status, App::EXIT_BAD_ARGUMENTS);
    EXPECT_TRUE(refused.ErrorContains("not a regular file"));
  }

  // A recording that could not be kept is refused at the start, before a frame is run.
  for (const std::string& unwritablePath : {dir.Path() + "/no/such/dir.rec", dir.Path()}) {
    SCOPED_TRACE(unwritablePath);
    ReplayRunResult unwritable =
        RunCommandLine({"--headless", "--frames", "2", "--record", unwritablePath, "--data-dir", dir.Path() + "/data"});
    EXPECT_EQ(unwritable.Status, App::EXIT_RECORDING_FAILED);
    EXPECT_TRUE(unwritable.ErrorContains(unwritablePath));
    for (const auto& entry : unwritable.Log)
      EXPECT_EQ(entry.Text.find("loaded"), std::string::npos) << "the run started: " << entry.Text;
    // The data folder is a new name under the temporary one, so its absence shows that the run
    // stopped before anything was saved.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/data")) << "nothing was played";
  }
}

}  // namespace

// --- feel -----------------------------------------------------------------------------------------

// The operation lines of a run's trace, as "kind status".
std::vector<std::string> OperationLines(const std::string& dataDir) {
  // The trace holds one JSON object per line. Events of other kinds are skipped, a missing field
  // reads as an empty string, and a missing trace gives an empty list.
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(dataDir + "/analytics.jsonl"));
  std::string line;
  while (std::getline(in, line)) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event.value("event", "") == "operation")
      lines.push_back(event.value("kind", "") + " " + event.value("status", ""));
  }
  return lines;
}

TEST(ReplayRunTest, OneNaturalStrokeAlongAnIncisionCutsItAtEveryPortraitSize) {
  // A stroke made by hand in a 540 × 960 window, replayed as recorded and scaled to other phones.
  InputRecording stroke;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(SCRUBIN_SOURCE_DIR "/tests/app/data/scalpel-stroke.rec", stroke, error)) << error;
  int moves = 0;
  for (const auto& e : stroke.Events) moves += e.Kind == PointerEventKind::Move ? 1 : 0;
  // Also makes sure that there are events at all, which the front() and back() below depend on.
  ASSERT_GE(moves, 25);
  // The frame numbers are unsigned, but Parse refuses events that go back in time, so the
  // difference cannot wrap round.
  ASSERT_LE(stroke.Events.back().Frame - stroke.Events.front().Frame, 70u) << "about half a second of stroke";

  TempDir dir;
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{320, 568}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    InputRecording scaled = stroke;
    // A replay takes its window size from the recording, so the size has to change together with
    // the positions or the stroke would miss the incision.
    scaled.Width = width;
    scaled.Height = height;
    // Each axis has its own factor, because 320 × 568 is not quite the recorded shape: 320 / 540
    // is about 0.593 and 568 / 960 about 0.592. At 1080 × 1920 both are 2, so (100, 200) becomes
    // (200, 400). The float divisors matter, since whole-number division would give 0 for the
    // small window.
    for (auto& e : scaled.Events) e.Position *= Engine::Vec2(width / 540.0f, height / 960.0f);
    // Serves as both the recording's name and the data folder. A folder for each width keeps the
    // traces apart, so the operations of one size are not counted for the next.
    const std::string name = dir.Path() + "/" + std::to_string(width);
    ASSERT_TRUE(scaled.Save(name + ".rec", error)) << error;
    ReplayRunResult run = RunCommandLine({"--replay", name + ".rec", "--headless", "--data-dir", name});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(OperationLines(name), (std::vector<std::string>{"ScalpelOperation start", "ScalpelOperation complete",
                                                              "ShaderScalpelOperation start"}))
        << "the stroke completes the first incision, and the second waits for its own";
  }
}
