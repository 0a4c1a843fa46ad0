#pragma once
// File access for the engine and the game: whole-file reads, atomic writes, the persistent data
// folder. Every write of persistent data goes through WriteAtomic so that a crash or a full disk
// mid-write leaves the previous file intact, and so that the web host can sync browser storage
// after it (OnDataWritten).
//
// The write event and the simulated failure belong to a runtime (FileLayerState, one of its
// services): a new runtime starts with no subscribers and real writes. The functions below act on
// the current runtime's; a write made while no runtime exists raises nothing and never fails on
// purpose.

#include "engine/core/Callback.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Engine::Files {

// What the file layer keeps per runtime.
struct FileLayerState {
  // Raised after every successful WriteAtomic with the path written.
  Callback<const std::string&> OnDataWritten;
  // Every WriteAtomic fails after writing this many bytes of its temporary file (tests).
  std::optional<std::size_t> FailWritesAfter;
};

// The data folder: `--data-dir`, else $XDG_DATA_HOME/scrubin, else ~/.local/share/scrubin.
[[nodiscard]] std::string DefaultDataDir();

[[nodiscard]] std::optional<std::string> ReadAll(const std::string& path);

// Why ReadLimited gave no text.
enum class ReadProblem { None, Missing, NotRegular, TooLarge, Unreadable };
struct LimitedRead {
  std::optional<std::string> Text;
  ReadProblem Problem = ReadProblem::None;
  std::string Error;  // says why in words (without the path); empty when read
};
// The whole of a regular file of at most `maxBytes` bytes. What is not a regular file (a FIFO, a
// device, a folder) or is larger is refused before anything is read, and a FIFO never blocks.
[[nodiscard]] LimitedRead ReadLimited(const std::string& path, std::size_t maxBytes);
// Writes to a temporary file beside `path` ("<path>.tmp-XXXXXX", made exclusively for this write),
// flushes it, renames it over `path` and flushes the folder. Creates the folder if needed. False (with the reason
// logged) on any failure; the old file is untouched then.
bool WriteAtomic(const std::string& path, std::string_view bytes);
[[nodiscard]] bool Exists(const std::string& path);
bool Remove(const std::string& path);
bool CreateDirectories(const std::string& path);
// Joins a folder and a relative name with one '/'.
[[nodiscard]] std::string Join(std::string_view folder, std::string_view name);
// True when `name` is a plain relative path that stays inside its folder: not empty, not
// absolute, no "..", no backslashes, no NUL.
[[nodiscard]] bool IsSafeRelativePath(std::string_view name);

// Makes every WriteAtomic fail after writing this many bytes of its temporary file, as a full
// disk or a crash would (tests); for the current runtime only. nullopt turns it off.
void SimulateWriteFailureAfter(std::optional<std::size_t> bytes);

// Raised after every successful WriteAtomic with the path written: the current runtime's event, or
// that of `runtime`.
Callback<const std::string&>& OnDataWritten();
Callback<const std::string&>& OnDataWritten(Runtime& runtime);

}  // namespace Engine::Files
