#pragma once
// Recorded pointer input: every pointer event a run injected, with the frame that applied it, so
// a later run of the same build, seed and data can play it back and end in the same state (the
// same save file, the same last frame).
//
// The file is plain text (docs/input-recording.md describes it line by line):
//
//   scrubin-input 1            format name and version
//   seed 42                    optional: the run's --seed
//   window 540x960             the output size the positions are in
//   scene Main                 optional: the run's --scene
//   frames 3120                frames the run stepped
//   12 down 0 270 480          events: frame, down|move|up, pointer id, x, y (pixels, y up)
//   ...
//   end                        the last line: a file without it was cut short
//
// A recording is outside input: Parse refuses anything it does not fully understand (unknown or
// repeated header lines, a version it does not know, frames out of order or past the end, ids
// outside the pointer range, non-finite or absurd positions, a scene name that is not a plain
// scene name, files or counts past fixed limits) with one error naming the line.
//
// Frame numbers count the runtime's input phases: an event of frame F is injected just before
// the (F+1)-th frame runs, exactly where the recorded run queued it (events queued during a
// frame's logic are applied by the next frame's input phase, and carry that frame's number).

#include "engine/core/Math.h"
#include "engine/input/PointerInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RecordedPointerEvent {
  std::uint64_t Frame = 0;
  PointerEventKind Kind = PointerEventKind::Down;
  int Id = 0;
  Vec2 Position{0};
  bool operator==(const RecordedPointerEvent&) const = default;
};

struct InputRecording {
  static constexpr int VERSION = 1;
  // Limits for files read back: a day of play at 60 frames a second, and a generous event count.
  static constexpr std::uint64_t MAX_FRAMES = 60ull * 60 * 60 * 24;
  static constexpr std::size_t MAX_EVENTS = 4'000'000;
  static constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} * 1024 * 1024;
  static constexpr float MAX_COORDINATE = 1e6f;
  static constexpr int MIN_SIDE = 64;
  static constexpr int MAX_SIDE = 8192;

  std::optional<std::uint64_t> Seed;
  int Width = 540;
  int Height = 960;
  std::string Scene;  // empty: the build list's first scene
  std::uint64_t Frames = 0;
  std::vector<RecordedPointerEvent> Events;

  [[nodiscard]] std::string ToText() const;
  // Fills `out` and returns true, or returns false with `error` saying what and where.
  static bool Parse(std::string_view text, InputRecording& out, std::string& error);

  // File forms of the two above; `error` also names the file.
  bool Save(const std::string& path, std::string& error) const;
  static bool Load(const std::string& path, InputRecording& out, std::string& error);
  // True when Save could write `path` now (its folder exists and takes a new file); false with
  // the reason, so a run can refuse a recording it could not keep before it starts.
  static bool CheckWritable(const std::string& path, std::string& error);
};

// A scene name as --scene takes it ("Main", "sandbox/Scalpel"): letters, digits, '_', '-' and
// '/' between non-empty parts; nothing that could leave the scenes folder.
[[nodiscard]] bool IsPlainSceneName(std::string_view name);

// Appends every event the runtime's PointerInput accepts to a recording, with its frame.
// Detaches when destroyed; the PointerInput must outlive it.
class InputRecorder {
 public:
  InputRecorder(PointerInput& input, InputRecording& recording);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

 private:
  PointerInput& _input;
};

// Injects a recording's events, frame by frame, into a PointerInput.
class InputPlayback {
 public:
  explicit InputPlayback(const InputRecording& recording) : _recording(&recording) {}
  // Call before each frame: injects every event of the frame about to run.
  void InjectDue(PointerInput& input);
  [[nodiscard]] std::size_t Injected() const { return _next; }

 private:
  const InputRecording* _recording;
  std::size_t _next = 0;
};

}  // namespace Engine
