/*
 * Turns recorded pointer input into line-based text and back, moves that text to and from disk,
 * and ties it to a PointerInput. Writing goes from Save through ToText to a temporary file;
 * reading goes from Load through Parse, which splits each line into fields and hands them to a
 * reader whose flags track what has been seen. The first error ends a parse, and the caller's
 * recording is replaced only after the whole text has passed. At run time the recorder appends
 * events to a recording through an observer, and the playback walks the same list with a cursor
 * that only moves forward.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Files.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

namespace {

// ToText writes this word and ReadMagic compares against it, so changing it makes files already
// saved unreadable.
constexpr std::string_view MAGIC = "scrubin-input";

// ReadEvent compares against these same three words, so a change here needs the matching change
// there.
const char* KindName(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down:
      return "down";
    case PointerEventKind::Move:
      return "move";
    case PointerEventKind::Up:
      return "up";
  }
  // Reached only by a value outside the enumerators; a line written with "?" is refused by
  // ReadEvent as an unknown event.
  return "?";
}

// Splits a line at single spaces; false when there are more than `max` fields.
bool SplitFields(std::string_view line, std::vector<std::string_view>& fields, std::size_t max) {
  // The views point into the line's own text, so they are valid only as long as that text is.
  fields.clear();
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t space = line.find(' ', start);
    std::string_view field =
        line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
    // Tested before the push, so exactly `max` fields pass and one more fails. Neighbouring spaces
    // give empty fields: "a  b" splits into "a", "" and "b", and a trailing space adds an empty
    // last field.
    if (fields.size() == max) return false;
    fields.push_back(field);
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out) {
  // from_chars accepts a minus for signed types, so signs are refused by hand; callers can rely on
  // a result that is never negative.
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12x" stops at the x and fails, and a number too large for T
  // comes back as an error.
  return error == std::errc() && end == text.data() + text.size();
}

// Decimal float as written by ToText ("%.9g" round-trips a float exactly).
bool ParseCoordinate(std::string_view text, float& out) {
  if (text.empty() || text.size() > 32) return false;
  // strtof alone would also take leading blanks, hexadecimal, "inf" and "nan"; this character list
  // keeps them out.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  // A string_view has no terminating zero, which strtof needs. The 32-character limit above leaves
  // room for it in the 40 bytes.
  char buffer[40];
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  char* end = nullptr;
  // strtof sets errno on a range error but never clears it, so an old ERANGE would otherwise
  // reject a good number.
  errno = 0;
  const float value = std::strtof(buffer, &end);
  if (end != buffer + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
  if (std::fabs(value) > InputRecording::MAX_COORDINATE) return false;
  out = value;
  return true;
}

// For "540x960" the x is at index 3, giving 540 and 960. A second x as in "540x960x2" fails,
// because ParseInteger must use up all of "960x2". The outputs may already be changed when this
// returns false.
bool ParseSize(std::string_view text, int& w, int& h) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  if (!ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h)) return false;
  return w >= InputRecording::MIN_SIDE && h >= InputRecording::MIN_SIDE && w <= InputRecording::MAX_SIDE &&
         h <= InputRecording::MAX_SIDE;
}

std::string AtLine(std::size_t number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

}  // namespace

// `partStart` is true while the current part has no character yet. "a/b" ends with it false and
// passes; "a/" ends with it true and fails. Dots are not in the accepted set, so "../a" fails at
// its first character.
bool IsPlainSceneName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  bool partStart = true;
  for (char c : name) {
    if (c == '/') {
      if (partStart) return false;  // empty part: leading '/' or "//"
      partStart = true;
      continue;
    }
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
    partStart = false;
  }
  return !partStart;
}

// The header lines come before the events because the reader refuses a header after the first
// event and needs the window and frame count by then.
std::string InputRecording::ToText() const {
  std::string out;
  out.reserve(64 + Events.size() * 24);
  out += std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
  if (Seed) out += "seed " + std::to_string(*Seed) + "\n";
  out += "window " + std::to_string(Width) + "x" + std::to_string(Height) + "\n";
  if (!Scene.empty()) out += "scene " + Scene + "\n";
  out += "frames " + std::to_string(Frames) + "\n";
  // The longest line is 20 digits of frame, 4 letters, 11 characters of id, two numbers of 15 and
  // 5 separators: 70 characters, well inside the buffer.
  char line[128];
  for (const RecordedPointerEvent& e : Events) {
    std::snprintf(line, sizeof line, "%llu %s %d %.9g %.9g\n", static_cast<unsigned long long>(e.Frame),
                  KindName(e.Kind), e.Id, static_cast<double>(e.Position.x), static_cast<double>(e.Position.y));
    out += line;
  }
  out += "end\n";
  return out;
}

namespace {

// Reads a recording line by line. Each Read... takes one line's fields and returns "" or what is
// wrong with the line (with its number).
struct RecordingReader {
  InputRecording Recording;
  // These flags serve three checks: a header given twice, events that come before their required
  // headers, and parts still absent at the end.
  bool SawMagic = false, SawSeed = false, SawWindow = false, SawScene = false, SawFrames = false, SawEnd = false;

  static std::string NotARecording() {
    return AtLine(1, "not a recording: it must start with '" + std::string(MAGIC) + " " +
                         std::to_string(InputRecording::VERSION) + "'");
  }

  // The first line: the magic word and the version.
  std::string ReadMagic(const std::vector<std::string_view>& f) {
    int version = 0;
    // A version that is not a number counts as a foreign file; a readable but different number
    // gets the more helpful version message below.
    if (f.size() != 2 || f[0] != MAGIC || !ParseInteger(f[1], version)) return NotARecording();
    if (version != InputRecording::VERSION)
      return AtLine(1, "version " + std::string(f[1]) + " is not one this build reads (it reads " +
                           std::to_string(InputRecording::VERSION) + ")");
    SawMagic = true;
    return {};
  }

  // "seed N", "window WxH", "scene NAME", "frames N": each at most once, before the events.
  std::string ReadHeader(const std::vector<std::string_view>& f, std::size_t number) {
    const std::string_view key = f[0];
    if (!Recording.Events.empty()) return AtLine(number, fmt::format("header line '{}' after the events", key));
    // Maps the key to its flag, so one test covers repeats of all four headers; null means the key
    // is unknown.
    bool* seen = key == "seed"     ? &SawSeed
                 : key == "window" ? &SawWindow
                 : key == "scene"  ? &SawScene
                 : key == "frames" ? &SawFrames
                                   : nullptr;
    if (seen == nullptr) return AtLine(number, fmt::format("unknown line '{}'", key.substr(0, 40)));
    if (*seen) return AtLine(number, fmt::format("'{}' given twice", key));
    *seen = true;
    if (f.size() != 2) return AtLine(number, fmt::format("'{}' takes one value", key));
    bool ok = true;
    if (key == "seed") {
      std::uint64_t seed = 0;
      ok = ParseInteger(f[1], seed);
      Recording.Seed = seed;
    } else if (key == "window") {
      ok = ParseSize(f[1], Recording.Width, Recording.Height);
    } else if (key == "scene") {
      ok = IsPlainSceneName(f[1]);
      Recording.Scene = std::string(f[1]);
    } else {
      // Zero frames is accepted, but then no event can be, since an event's frame must be below
      // this count.
      ok = ParseInteger(f[1], Recording.Frames) && Recording.Frames <= InputRecording::MAX_FRAMES;
    }
    // The quoted value is cut to 40 characters so a very long field cannot flood the message.
    if (!ok) return AtLine(number, "bad " + std::string(key) + " '" + std::string(f[1].substr(0, 40)) + "'");
    return {};
  }

  // "frame down|move|up pointer x y", frames in order and inside the recording.
  std::string ReadEvent(const std::vector<std::string_view>& f, std::size_t number) {
    // The frame count must be known here because the next check compares each event against it.
    if (!SawFrames || !SawWindow) return AtLine(number, "events before the 'window' and 'frames' lines");
    if (f.size() != 5) return AtLine(number, "an event is 'frame down|move|up pointer x y'");
    auto& events = Recording.Events;
    RecordedPointerEvent e;
    // With "frames 3120" the accepted frames are 0 to 3119.
    if (!ParseInteger(f[0], e.Frame) || e.Frame >= Recording.Frames)
      return AtLine(number, "frame '" + std::string(f[0].substr(0, 24)) + "' is not one of the " +
                                std::to_string(Recording.Frames) + " frames");
    // Equal frames are allowed, as several events can share one. InjectDue depends on this order,
    // because it stops at the first event that is not due yet.
    if (!events.empty() && e.Frame < events.back().Frame)
      return AtLine(number,
                    "frame " + std::to_string(e.Frame) + " comes after frame " + std::to_string(events.back().Frame));
    if (f[1] == "down") {
      e.Kind = PointerEventKind::Down;
    } else if (f[1] == "move") {
      e.Kind = PointerEventKind::Move;
    } else if (f[1] == "up") {
      e.Kind = PointerEventKind::Up;
    } else {
      return AtLine(number, "unknown event '" + std::string(f[1].substr(0, 24)) + "' (down, move or up)");
    }
    if (!ParseInteger(f[2], e.Id) || e.Id >= PointerInput::MAX_POINTERS)
      return AtLine(number, "pointer '" + std::string(f[2].substr(0, 24)) + "' is not in 0.." +
                                std::to_string(PointerInput::MAX_POINTERS - 1));
    if (!ParseCoordinate(f[3], e.Position.x) || !ParseCoordinate(f[4], e.Position.y))
      return AtLine(number, "bad position (finite numbers of at most 1e6 pixels)");
    // Checked before the append, so a recording of exactly MAX_EVENTS events still loads.
    if (events.size() == InputRecording::MAX_EVENTS)
      return AtLine(number, "more than " + std::to_string(InputRecording::MAX_EVENTS) + " events");
    events.push_back(e);
    return {};
  }

  // One line that is neither empty nor a comment.
  std::string ReadLine(const std::vector<std::string_view>& f, std::size_t number) {
    if (!SawMagic) return ReadMagic(f);
    if (f[0] == "end") {
      if (f.size() != 1) return AtLine(number, "'end' takes nothing after it");
      SawEnd = true;
      return {};
    }
    // A leading digit marks an event. A line starting with a space has an empty first field and
    // falls to ReadHeader, which reports it as unknown.
    const bool isEvent = !f[0].empty() && f[0][0] >= '0' && f[0][0] <= '9';
    return isEvent ? ReadEvent(f, number) : ReadHeader(f, number);
  }

  // What the whole file lacks, after its last line.
  [[nodiscard]] std::string CheckComplete() const {
    // Only empty text gets here without the magic word, since any first line either sets the flag
    // or ends the parse.
    if (!SawMagic) return "empty: not a recording";
    if (!SawEnd) return "no 'end' line: the file was cut short";
    if (!SawFrames || !SawWindow) return std::string("missing the '") + (SawWindow ? "frames" : "window") + "' line";
    return {};
  }
};

}  // namespace

bool InputRecording::Parse(std::string_view text, InputRecording& out, std::string& error) {
  if (text.size() > MAX_FILE_BYTES) {
    error = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    return false;
  }
  RecordingReader reader;
  std::vector<std::string_view> f;
  f.reserve(6);
  std::size_t number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t newline = text.find('\n', pos);
    // Each line must end in a newline, even the last, so a file cut off in the middle of a number
    // is not read as a shorter number.
    if (newline == std::string_view::npos) {
      error = AtLine(number + 1, "the last line has no line end (the file was cut short)");
      return false;
    }
    std::string_view line = text.substr(pos, newline - pos);
    pos = newline + 1;
    ++number;
    // Tested before blank and comment lines are skipped, so even an empty line after 'end' is
    // refused.
    if (reader.SawEnd) {
      error = AtLine(number, "text after 'end'");
      return false;
    }
    // Lets files with CRLF line ends through; without this the last field would carry the carriage
    // return and fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') {
      if (number == 1) {
        error = RecordingReader::NotARecording();
        return false;
      }
      continue;
    }
    // Five is the field count of an event, the longest kind of line.
    if (!SplitFields(line, f, 5)) {
      error = AtLine(number, "too many fields");
      return false;
    }
    if (std::string problem = reader.ReadLine(f, number); !problem.empty()) {
      error = std::move(problem);
      return false;
    }
  }
  if (std::string problem = reader.CheckComplete(); !problem.empty()) {
    error = std::move(problem);
    return false;
  }
  // The only write to `out`, so a failed parse leaves the caller's recording as it was.
  out = std::move(reader.Recording);
  return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
  // Written next to the target and renamed over it, so a failed write never leaves half a file.
  const std::string temporary = path + ".part";
  {
    // Binary mode keeps the newlines as ToText made them. The enclosing block closes the stream
    // before the rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot write '" + path + "'";
      return false;
    }
    const std::string text = ToText();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out now, so a full disk shows up in the check below and not in the
    // destructor, which reports nothing.
    file.flush();
    if (!file) {
      error = "cannot write '" + path + "'";
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write '" + path + "'";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
  // A FIFO or a device is refused before it is read (it could block or never end), and so is a
  // file larger than any recording.
  Files::LimitedRead read = Files::ReadLimited(path, MAX_FILE_BYTES);
  if (!read.Text) {
    error = "'" + path + "': " +
            (read.Problem == Files::ReadProblem::Missing ? std::string("cannot be read: not found") : read.Error);
    return false;
  }
  if (!Parse(*read.Text, out, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  return true;
}

bool InputRecording::CheckWritable(const std::string& path, std::string& error) {
  // The very file Save writes first, made and removed again: the folder exists and takes files.
  const std::string temporary = path + ".part";
  std::error_code ec;
  // A folder at `path` would not stop the ".part" file from being created beside it, but the
  // rename in Save would fail. Passing `ec` keeps this call from throwing.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot write '" + path + "': it is a folder";
    return false;
  }
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot write '" + path + "'";
      return false;
    }
  }
  // Only the temporary file is opened and removed; a recording already at `path` keeps its
  // contents.
  std::remove(temporary.c_str());
  return true;
}

// The observer holds references to both arguments, so the recording too must outlive this object.
// Only Events is filled here; seed, size, scene and frame count are left to the caller.
InputRecorder::InputRecorder(PointerInput& input, InputRecording& recording) : _input(input) {
  _input.SetObserver([&input, &recording](PointerEventKind kind, int id, Vec2 position) {
    recording.Events.push_back({input.InputFrame(), kind, id, position});
  });
}

InputRecorder::~InputRecorder() {
  // Clears the observer so that later input does not reach a recording that may be gone.
  _input.SetObserver({});
}

void InputPlayback::InjectDue(PointerInput& input) {
  const std::uint64_t frame = input.InputFrame();
  const auto& events = _recording->Events;
  // `_next` persists between calls, so no event is injected twice. With events at frames 12, 12
  // and 15, the call at 12 injects two, those at 13 and 14 none, and the call at 15 the last.
  // Using <= also delivers events of a frame for which no call was made.
  while (_next < events.size() && events[_next].Frame <= frame) {
    const RecordedPointerEvent& e = events[_next++];
    switch (e.Kind) {
      case PointerEventKind::Down:
        input.PointerDown(e.Id, e.Position);
        break;
      case PointerEventKind::Move:
        input.PointerMove(e.Id, e.Position);
        break;
      case PointerEventKind::Up:
        input.PointerUp(e.Id, e.Position);
        break;
    }
  }
}

}  // namespace Engine
