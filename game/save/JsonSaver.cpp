/*
 * Moves record text between memory and the save files, scrambling or unscrambling it on the way. A
 * write creates the folder, scrambles the text when a key is set, and replaces the file
 * atomically. A load reads the raw bytes, tries them as plain JSON and then unscrambled, and a
 * file that fails both is renamed to a numbered copy. The two keys are static state shared by all
 * callers, so they must be set before the read or write they should govern.
 */
#include "game/save/JsonSaver.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Brivan::GameSaver {

// Until both are set, text is written plain and only plain JSON can be read.
int JsonSaver::EncryptionKey = 0;
int JsonSaver::ReadKey = 0;

namespace {

// UTF-8 to UTF-16 code units. Lone surrogates encoded as three bytes are accepted, so scrambled
// text that happens to contain them still round-trips; other malformed bytes become U+FFFD.
std::vector<std::uint16_t> Utf8ToUtf16(const std::string& s) {
  std::vector<std::uint16_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    unsigned c = byte(i);
    std::uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text becomes one U+FFFD and ends the loop: with E2 82
    // as the last two bytes, extra is 2 and the third byte would lie past the end.
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned cc = byte(i + static_cast<std::size_t>(k));
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so a good character behind it survives: C3 41 gives U+FFFD
    // and then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // Code points above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, which splits into
      // D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}

// Surrogate values are encoded like any other three-byte value. Refusing them here would lose
// units that scrambling happened to turn into surrogates.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf16ToUtf8(const std::vector<std::uint16_t>& units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t u = units[i];
    // Only a high unit directly followed by a low one is joined; the extra increment then skips
    // the low unit, which would otherwise be written twice.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate keeps its three-byte form
    }
  }
  return out;
}

}  // namespace

// With key -2 the mask is 0xFFFE, so '{' (0x7B) becomes 0xFF85, and a second pass gives 0x7B
// again. The XOR works on UTF-16 units rather than bytes, so the result can be longer than the
// input once encoded as UTF-8.
std::string JsonSaver::EncryptOrDecrypt(const std::string& text, int encryptionKey) {
  std::vector<std::uint16_t> units = Utf8ToUtf16(text);
  const auto key = static_cast<std::uint16_t>(static_cast<std::uint32_t>(encryptionKey) & 0xFFFFu);
  for (auto& u : units) u = static_cast<std::uint16_t>(u ^ key);
  return Utf16ToUtf8(units);
}

bool JsonSaver::CheckOrCreateDirectory(const std::string& directory) {
  if (Engine::Files::CreateDirectories(directory)) return true;
  Engine::Log::Error("Saves: cannot create the folder '{}'", directory);
  return false;
}

std::string JsonSaver::PathOf(const std::string& directory, const std::string& fileName) {
  return Engine::Files::Join(directory, fileName) + ".json";
}

bool JsonSaver::WriteText(const std::string& text, const std::string& directory, const std::string& fileName) {
  if (!CheckOrCreateDirectory(directory)) return false;
  const std::string bytes = EncryptionKey != 0 ? EncryptOrDecrypt(text, EncryptionKey) : text;
  return Engine::Files::WriteAtomic(PathOf(directory, fileName), bytes);
}

JsonSaver::ReadResult JsonSaver::ReadText(const std::string& directory, const std::string& fileName, std::string& text,
                                          std::optional<int> simulatedError) {
  const std::string path = PathOf(directory, fileName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    // Any other error may hide an existing save, and reporting it as missing would let the caller
    // write over it.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    Engine::Log::Error("Saves: cannot open '{}': {}", path, std::strerror(errno));
    return ReadResult::Failed;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    ssize_t n = -1;
    // n keeps its -1 here, so a simulated error takes the same path as a real failed read.
    if (simulatedError) {
      errno = *simulatedError;
    } else {
      n = ::read(fd, buffer, sizeof buffer);
    }
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data arrived; the file is fine, so try again.
      if (errno == EINTR) continue;
      Engine::Log::Error("Saves: cannot read '{}': {}", path, std::strerror(errno));
      ::close(fd);
      return ReadResult::Failed;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // The caller's text is set only after the whole file was read, so a failure midway never hands
  // over half a record.
  text = std::move(bytes);
  return ReadResult::Read;
}

nlohmann::ordered_json JsonSaver::ParseRecordText(const std::string& text) {
  // The parser takes a NUL byte for the end of its input, so without this check anything behind
  // one would be ignored instead of refused.
  if (text.find('\0') != std::string::npos)
    throw nlohmann::ordered_json::parse_error::create(101, text.find('\0'), "a NUL byte in the record", nullptr);
  // Iterators, not a C string: the parser then sees every byte, and strict parsing refuses
  // anything but white space after the record.
  return nlohmann::ordered_json::parse(text.begin(), text.end());
}

// Plain text is tried first, so a file that parses as it stands never meets the key. Only syntax
// errors lead to the second attempt; valid JSON of the wrong shape fails later, in from_json. When
// both attempts fail, the exception carries both reasons for the log.
nlohmann::ordered_json JsonSaver::ParseEitherForm(const std::string& bytes) {
  try {
    return ParseRecordText(bytes);
  } catch (const nlohmann::ordered_json::parse_error& plain) {
    if (ReadKey == 0) throw;
    try {
      return ParseRecordText(EncryptOrDecrypt(bytes, ReadKey));
    } catch (const nlohmann::ordered_json::parse_error& scrambled) {
      throw std::runtime_error(std::string("as plain text: ") + plain.what() + "; unscrambled: " + scrambled.what());
    }
  }
}

namespace {

// The number N of a damaged copy "<file>.damaged-N" of `file` (0 for the older "<file>.damaged"),
// or -1 for any other name.
long long DamagedCopyNumber(const std::string& name, const std::string& file) {
  const std::string stem = file + ".damaged";
  if (name.compare(0, stem.size(), stem) != 0) return -1;
  if (name.size() == stem.size()) return 0;
  // A dash needs at least one digit after it, and at most 15 are accepted, which keeps the sum
  // below well inside a long long. "SData.json.damaged-12" gives 12.
  if (name[stem.size()] != '-' || name.size() == stem.size() + 1 || name.size() > stem.size() + 16) return -1;
  long long n = 0;
  for (std::size_t i = stem.size() + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// The damaged copies of `file` in `directory` (regular files only), oldest first.
std::vector<std::pair<long long, std::filesystem::path>> DamagedCopies(const std::string& directory,
                                                                       const std::string& file) {
  std::vector<std::pair<long long, std::filesystem::path>> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const long long n = DamagedCopyNumber(entry.path().filename().string(), file);
    if (n >= 0) copies.emplace_back(n, entry.path());
  }
  // Pairs sort by number first, so copy 9 comes before copy 10, which sorting by file name would
  // reverse.
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace

bool JsonSaver::KeepAside(const std::string& directory, const std::string& fileName) {
  const std::string path = PathOf(directory, fileName);
  const std::string file = std::filesystem::path(path).filename().string();
  auto copies = DamagedCopies(directory, file);
  // Counting on from the highest number, not from how many copies there are, avoids a name still
  // in use after older ones were dropped: copies 4 to 8 give 9.
  const long long next = copies.empty() ? 1 : copies.back().first + 1;
  const std::string kept = path + ".damaged-" + std::to_string(next);
  if (std::rename(path.c_str(), kept.c_str()) != 0) {
    Engine::Log::Error("Saves: could not keep the damaged file '{}' aside as '{}': {}", path, kept,
                       std::strerror(errno));
    return false;
  }
  Engine::Log::Info("Saves: the damaged file '{}' is kept as '{}'", path, kept);
  // The new copy has the highest number, so appending it keeps the list sorted for the loop below.
  copies.emplace_back(next, kept);
  std::error_code ec;
  // Removes from the front while more than DAMAGED_COPIES remain: with six entries only index 0
  // goes. A copy that cannot be removed does not change the result, since the damaged file is
  // already out of the way.
  for (std::size_t i = 0; i + DAMAGED_COPIES < copies.size(); ++i) {
    if (std::filesystem::remove(copies[i].second, ec)) {
      Engine::Log::Info("Saves: dropped the oldest damaged copy '{}' (at most {} are kept)", copies[i].second.string(),
                        DAMAGED_COPIES);
    }
  }
  return true;
}

}  // namespace Brivan::GameSaver
