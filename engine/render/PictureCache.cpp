/*
 * Keeps rasterised pixels on disk between runs: Store run-length codes them, puts a header in
 * front and renames the finished file into place, and Find reads it back. Both get the file name
 * from EntryPath, so the path, width and height must be the same in both calls. Find compares the
 * header fields and the source's hash first, then the hash of the coded bytes, and decodes last.
 * Encode and Decode share one word format, and Store and Find one header layout, so a change to
 * either must be made on both sides.
 */
#include "engine/render/PictureCache.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

constexpr char TAG[8] = {'S', 'C', 'R', 'B', 'P', 'I', 'X', '1'};
// Tag, width, height, the picture file's length and hash, the coded pixels' length and hash.
constexpr std::size_t HEADER_BYTES = 8 + 4 + 4 + 8 + 8 + 8 + 8;
// The top bit of a word marks a run and the low 31 bits hold the count: 0x80000005 is five copies
// of one pixel, 0x00000005 is five pixels written out.
constexpr std::uint32_t RUN_BIT = 0x80000000u;
constexpr std::uint32_t MAX_COUNT = 0x7fffffffu;
constexpr int MAX_SIDE = 8192;

// r must stay between 1 and 63, since shifting by 64 is undefined; Hash uses 31 and 27.
std::uint64_t Rotl(std::uint64_t x, int r) {
  return (x << r) | (x >> (64 - r));
}

// Starts from the last byte so that p[0] ends up lowest: 01 02 followed by six zeros gives 0x0201
// whatever the machine's byte order. Eight bytes must be readable at p.
std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// memcpy because the bytes need not be aligned for a 32-bit read. The value depends on the
// machine's byte order, which does not matter as it is only compared with others read this way.
std::uint32_t PixelAt(const std::uint8_t* rgba, std::size_t index) {
  std::uint32_t v = 0;
  std::memcpy(&v, rgba + index * 4, 4);
  return v;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// At 8192 on both sides there are 67,108,864 pixels, which fits a word's 31-bit count and keeps
// the size products in Find and Store small.
bool ValidSide(int side) {
  return side >= 1 && side <= MAX_SIDE;
}

}  // namespace

std::uint64_t PictureCache::Hash(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t C1 = 0x87c37b91114253d5ull;
  constexpr std::uint64_t C2 = 0x4cf5ad432745937full;
  // The length goes into the seed because the tail is padded with zeros: the inputs 01 and 01 00
  // load the same k and differ only here.
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ (static_cast<std::uint64_t>(bytes.size()) * 0xc2b2ae3d27d4eb4full);
  auto mix = [&](std::uint64_t k) {
    k *= C1;
    k = Rotl(k, 31);
    k *= C2;
    h ^= k;
    h = Rotl(h, 27) * 5 + 0x52dce729;
  };
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) mix(Load64(bytes.data() + i));
  if (whole < bytes.size()) {
    std::uint64_t k = 0;
    for (std::size_t i = bytes.size(); i > whole; --i) k = (k << 8) | bytes[i - 1];
    mix(k);
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

void PictureCache::Encode(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out) {
  out.clear();
  const std::size_t n = rgba.size() / 4;
  const std::uint8_t* p = rgba.data();
  auto runAt = [&](std::size_t i) {
    std::size_t end = i + 1;
    const std::uint32_t v = PixelAt(p, i);
    while (end < n && end - i < MAX_COUNT && PixelAt(p, end) == v) ++end;
    return end - i;
  };
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = runAt(i);
    if (run >= 3) {
      Put32(out, RUN_BIT | static_cast<std::uint32_t>(run));
      out.insert(out.end(), p + i * 4, p + i * 4 + 4);
      i += run;
      continue;
    }
    // Literal pixels up to the next run of three or more.
    std::size_t end = i + run;
    // For the pixels A B B C C C the literal starts at A, takes in B B as a run of two and stops
    // at C, giving the words 3 and 0x80000003.
    while (end < n && end - i < MAX_COUNT) {
      const std::size_t next = runAt(end);
      if (next >= 3) break;
      end += next;
    }
    // Stepping over a run of two can pass the limit by one, and that count would set RUN_BIT.
    end = std::min(end, i + MAX_COUNT);
    Put32(out, static_cast<std::uint32_t>(end - i));
    out.insert(out.end(), p + i * 4, p + end * 4);
    i = end;
  }
}

bool PictureCache::Decode(std::span<const std::uint8_t> coded, std::size_t pixels, std::vector<std::uint8_t>& rgba) {
  rgba.resize(pixels * 4);
  std::uint8_t* out = rgba.data();
  std::size_t done = 0;
  std::size_t at = 0;
  while (at < coded.size()) {
    if (coded.size() - at < 4) return false;
    const std::uint32_t word = Load32(coded.data() + at);
    at += 4;
    const std::size_t count = word & MAX_COUNT;
    // done never exceeds pixels, so the subtraction cannot wrap, and this test keeps both copies
    // below inside the buffer. Encode never writes a zero count.
    if (count == 0 || count > pixels - done) return false;
    if ((word & RUN_BIT) != 0) {
      if (coded.size() - at < 4) return false;
      std::uint32_t v = 0;
      std::memcpy(&v, coded.data() + at, 4);
      at += 4;
      for (std::size_t k = 0; k < count; ++k) std::memcpy(out + (done + k) * 4, &v, 4);
    } else {
      // Dividing the bytes left, rather than multiplying count by 4, cannot overflow.
      if ((coded.size() - at) / 4 < count) return false;
      std::memcpy(out + done * 4, coded.data() + at, count * 4);
      at += count * 4;
    }
    done += count;
  }
  return done == pixels;
}

std::string PictureCache::EntryPath(const std::string& picturePath, int width, int height) const {
  return Files::Join(_folder, fmt::format("{:016x}-{}x{}.pix", Hash(BytesOf(picturePath)), width, height));
}

bool PictureCache::Find(const std::string& picturePath, std::string_view source, int width, int height,
                        std::vector<std::uint8_t>& rgba) const {
  if (_folder.empty() || !ValidSide(width) || !ValidSide(height)) return false;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::string entry = EntryPath(picturePath, width, height);
  // Each coded word covers at least one pixel, and the dearest case, a literal of a single pixel,
  // takes 8 bytes, so no coding is longer than pixels * 8.
  Files::LimitedRead read = Files::ReadLimited(entry, HEADER_BYTES + pixels * 8);
  if (read.Problem == Files::ReadProblem::Missing) return false;
  auto ignore = [&](std::string_view why) {
    Log::Warning("PictureCache: ignoring '{}' for '{}': {}", entry, picturePath, why);
    return false;
  };
  if (!read.Text) return ignore(read.Error);
  const std::span<const std::uint8_t> file = BytesOf(*read.Text);
  if (file.size() < HEADER_BYTES || std::memcmp(file.data(), TAG, sizeof TAG) != 0) return ignore("not an entry");
  const std::uint8_t* h = file.data() + sizeof TAG;
  if (Load32(h) != static_cast<std::uint32_t>(width) || Load32(h + 4) != static_cast<std::uint32_t>(height))
    return ignore("another size");
  if (Load64(h + 8) != source.size() || Load64(h + 16) != Hash(BytesOf(source)))
    return false;  // the picture changed since: rasterised again and rewritten, nothing to warn about
  const std::span<const std::uint8_t> coded = file.subspan(HEADER_BYTES);
  if (Load64(h + 24) != coded.size() || Load64(h + 32) != Hash(coded)) return ignore("damaged");
  // Decoded aside and moved at the end, so a false return leaves the caller's rgba as it was.
  std::vector<std::uint8_t> decoded;
  if (!Decode(coded, pixels, decoded)) return ignore("malformed pixels");
  rgba = std::move(decoded);
  return true;
}

bool PictureCache::Store(const std::string& picturePath, std::string_view source, int width, int height,
                         std::span<const std::uint8_t> rgba) const {
  if (_folder.empty() || !ValidSide(width) || !ValidSide(height) ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return false;
  std::vector<std::uint8_t> coded;
  Encode(rgba, coded);
  std::vector<std::uint8_t> file;
  file.reserve(HEADER_BYTES + coded.size());
  file.insert(file.end(), TAG, TAG + sizeof TAG);
  Put32(file, static_cast<std::uint32_t>(width));
  Put32(file, static_cast<std::uint32_t>(height));
  Put64(file, source.size());
  Put64(file, Hash(BytesOf(source)));
  Put64(file, coded.size());
  Put64(file, Hash(coded));
  file.insert(file.end(), coded.begin(), coded.end());

  const std::string entry = EntryPath(picturePath, width, height);
  auto fail = [&](std::string_view what) {
    Log::Warning("PictureCache: cannot store '{}': {} ({})", entry, what, std::strerror(errno));
    return false;
  };
  if (!Files::CreateDirectories(_folder)) return fail("no folder");
  // A cache needs no flush to disk: a write cut short fails its hash and is rasterised again.
  std::string temp = entry + ".tmp-XXXXXX";
  // mkstemp replaces the X's in place and creates a new file, so two stores of one entry at once
  // write separate files and the last rename wins.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("no temporary file");
  std::size_t written = 0;
  while (written < file.size()) {
    const ssize_t n = ::write(fd, file.data() + written, file.size() - written);
    // An interrupted write is tried again; any other error, or a write of nothing, leaves the loop
    // with written short, which the test after the close catches.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  if (written != file.size() || !closed) {
    ::unlink(temp.c_str());
    return fail("write failed");
  }
  if (std::rename(temp.c_str(), entry.c_str()) != 0) {
    ::unlink(temp.c_str());
    return fail("rename failed");
  }
  return true;
}

}  // namespace Engine
