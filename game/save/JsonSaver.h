#pragma once
// JSON files of save records, optionally scrambled.
//
// A record type provides `to_json(nlohmann::ordered_json&, const T&)` and
// `from_json(const nlohmann::ordered_json&, T&)`: keys in declaration order, compact text.
// Scrambling XORs every UTF-16 code unit of the text with the key's low 16 bits (its own
// inverse); the file holds the result as UTF-8.
//
// Writes are atomic (Engine::Files::WriteAtomic). A file that cannot be decoded or parsed is kept
// beside the saves as "<name>.json.damaged", "Decryption of json save failed" is logged, and the
// load reports no record, so the caller starts afresh without destroying the old data.

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Brivan::GameSaver {

class JsonSaver {
 public:
  // 0: nothing is scrambled. The store sets it before every record read or write.
  static int EncryptionKey;

  // False (logged) when the folder or the file cannot be written; the old file is then intact.
  template <class T>
  static bool SaveToJson(const T* objectToSave, const std::string& directory, const std::string& fileName) {
    std::string text;
    if (objectToSave != nullptr) {
      nlohmann::ordered_json j;
      to_json(j, *objectToSave);
      text = j.dump();
    }
    return WriteText(text, directory, fileName);
  }

  // The record read from directory/fileName.json, or null when there is no file, the file is
  // empty, or it does not decode into a T (see the header comment).
  template <class T>
  static std::unique_ptr<T> LoadJson(const std::string& directory, const std::string& fileName) {
    std::string text;
    if (!ReadText(directory, fileName, text) || text.empty()) return nullptr;
    try {
      auto record = std::make_unique<T>();
      from_json(nlohmann::ordered_json::parse(text), *record);
      return record;
    } catch (const std::exception&) {  // not JSON, or JSON of another shape
      MarkDamaged(directory, fileName);
      return nullptr;
    }
  }

  static bool CheckOrCreateDirectory(const std::string& directory);
  // UTF-8 in, UTF-8 out; each UTF-16 code unit XORed with the key's low 16 bits.
  static std::string EncryptOrDecrypt(const std::string& text, int encryptionKey);
  [[nodiscard]] static std::string PathOf(const std::string& directory, const std::string& fileName);

 private:
  static bool WriteText(const std::string& text, const std::string& directory, const std::string& fileName);
  static bool ReadText(const std::string& directory, const std::string& fileName, std::string& text);
  static void MarkDamaged(const std::string& directory, const std::string& fileName);
};

}  // namespace Brivan::GameSaver
