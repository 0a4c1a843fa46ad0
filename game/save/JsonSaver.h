#pragma once
// JSON files of save records, optionally scrambled.
//
// A record type provides `to_json(nlohmann::ordered_json&, const T&)` and
// `from_json(const nlohmann::ordered_json&, T&)`: keys in declaration order, compact text.
// Scrambling XORs every UTF-16 code unit of the text with the key's low 16 bits (its own
// inverse); the file holds the result as UTF-8.
//
// Writes are atomic (Engine::Files::WriteAtomic) and the text is plain ASCII: every other
// character is written as a \uXXXX escape, so a scrambled file never holds a lone surrogate and
// stays valid UTF-8. Older files with raw UTF-8 (or scrambled lone surrogates) still read.
//
// Either form reads whatever the build writes: a file whose text parses as JSON is plain, any other
// is unscrambled with the settings' key first. So a development build (plain) and a release build
// (scrambled) can share one data folder.
//
// A file that does not decode into a record (not JSON, JSON of another shape, a number out of
// range, bytes after the record) is kept beside the saves as "<name>.json.damaged-N" (N counts up;
// the oldest copies beyond DAMAGED_COPIES are dropped), the reason and the copy's place are logged
// ("Decryption of json save failed" for one that does not decode), and the load reports no record,
// so the caller starts afresh without destroying the old data. When the damaged file cannot be
// moved aside, it stays where it is and the load says so (LoadOutcome::HeldInPlace): the caller
// must not write over it. A file that exists but cannot be read at all (no permission, a failing
// disk) is not damaged and is left where it is (LoadOutcome::Unreadable): the caller plays on
// from memory and writes nothing there for the rest of the run.

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Brivan::GameSaver {

enum class LoadOutcome {
  Loaded,       // the record was read
  Missing,      // no file, or an empty one: no record yet
  KeptAside,    // the file was damaged and is now a "<name>.json.damaged-N" copy
  HeldInPlace,  // damaged, and it could not be moved aside: still at its place
  Unreadable,   // the file exists but cannot be read: left untouched
};

class JsonSaver {
 public:
  // The key records are written with; 0: written plain. The store sets it before every record
  // read or write.
  static int EncryptionKey;
  // The key a file that is not plain JSON is unscrambled with, whatever this build writes (the
  // settings' key; 0: such a file is damaged).
  static int ReadKey;
  // How many damaged copies of one record file are kept.
  static constexpr int DAMAGED_COPIES = 5;

  // False (logged) when the folder or the file cannot be written; the old file is then intact.
  template <class T>
  static bool SaveToJson(const T* objectToSave, const std::string& directory, const std::string& fileName) {
    return WriteText(ToText(objectToSave), directory, fileName);
  }

  // The compact ASCII JSON text of a record (empty for null).
  template <class T>
  [[nodiscard]] static std::string ToText(const T* record) {
    if (record == nullptr) return {};
    nlohmann::ordered_json j;
    to_json(j, *record);
    return j.dump(-1, ' ', /*ensure_ascii=*/true);
  }

  // The record read from directory/fileName.json, or null when there is no file, the file is
  // empty, or it cannot be read or decoded into a T (see the header comment; `outcome` tells
  // which). With `simulatedReadError` set, reading the opened file fails with that errno, as on a
  // failing disk (tests).
  template <class T>
  static std::unique_ptr<T> LoadJson(const std::string& directory, const std::string& fileName,
                                     LoadOutcome* outcome = nullptr,
                                     std::optional<int> simulatedReadError = std::nullopt) {
    LoadOutcome ignored = LoadOutcome::Missing;
    LoadOutcome& result = outcome != nullptr ? *outcome : ignored;
    std::string text;
    const ReadResult read = ReadText(directory, fileName, text, simulatedReadError);
    if (read == ReadResult::Missing || (read == ReadResult::Read && text.empty())) {
      result = LoadOutcome::Missing;
      return nullptr;
    }
    if (read == ReadResult::Failed) {
      result = LoadOutcome::Unreadable;
      return nullptr;
    }
    try {
      auto record = std::make_unique<T>();
      from_json(ParseEitherForm(text), *record);
      result = LoadOutcome::Loaded;
      return record;
    } catch (const std::exception& e) {  // not JSON, JSON of another shape, a value out of range
      Engine::Log::Error("Decryption of json save failed");
      Engine::Log::Info("Saves: '{}' does not decode: {}", PathOf(directory, fileName), e.what());
    }
    result = KeepAside(directory, fileName) ? LoadOutcome::KeptAside : LoadOutcome::HeldInPlace;
    return nullptr;
  }

  // Moves directory/fileName.json to "<...>.json.damaged-N", N one past the newest copy there,
  // then drops the oldest copies beyond DAMAGED_COPIES. False (logged) when it cannot be moved.
  static bool KeepAside(const std::string& directory, const std::string& fileName);

  static bool CheckOrCreateDirectory(const std::string& directory);
  // UTF-8 in, UTF-8 out; each UTF-16 code unit XORed with the key's low 16 bits.
  static std::string EncryptOrDecrypt(const std::string& text, int encryptionKey);
  [[nodiscard]] static std::string PathOf(const std::string& directory, const std::string& fileName);

 private:
  enum class ReadResult { Read, Missing, Failed };

  static bool WriteText(const std::string& text, const std::string& directory, const std::string& fileName);
  // Missing only when there is no file; a file that exists but cannot be read is Failed (logged).
  static ReadResult ReadText(const std::string& directory, const std::string& fileName, std::string& text,
                             std::optional<int> simulatedError);
  // The whole text as one JSON value: a NUL or anything but spaces after the value throws.
  static nlohmann::ordered_json ParseRecordText(const std::string& text);
  // The file's bytes as plain JSON when they parse, else unscrambled with ReadKey and parsed.
  static nlohmann::ordered_json ParseEitherForm(const std::string& bytes);
};

}  // namespace Brivan::GameSaver
