#pragma once
// Rasterised SVG pictures kept in a folder of the data folder ("cache/pictures"), so that a start
// after the first copies a picture's pixels instead of rasterising it again: the hub's large
// pictures cost most of its start otherwise.
//
// One file per picture file and size ("<hash of the picture's path>-<W>x<H>.pix"), so a changed
// picture replaces its own entry and the folder never grows past one entry per picture drawn.
// The pixels are stored run-length coded (vector art is mostly flat colour: a full-screen picture
// takes tens of kilobytes).
//
// The folder is outside input: anyone may have written it. An entry is used only when all of this
// holds, and is otherwise ignored (a warning) and rewritten after the picture is rasterised:
//   - a regular file no larger than the largest coding of its size could be;
//   - the format's tag and version, and the width and height asked for;
//   - the length and the hash of the picture file's current content, so a changed picture is
//     never shown from its old pixels;
//   - the hash of the coded pixels, and runs that fill exactly width × height pixels.
// The hash is a fast 64-bit one, not a cryptographic one: an entry someone forged can show a
// wrong picture of the right size, never read or write outside its buffers.
//
// Writes go to a temporary file beside the entry, renamed over it, so a reader (another process
// included) sees a whole old entry or a whole new one; a torn write fails the hash. A cache
// that cannot be written is skipped with a warning. Thread-safe: it holds only its folder.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PictureCache {
 public:
  // Entries live in `folder` (created at the first store).
  explicit PictureCache(std::string folder) : _folder(std::move(folder)) {}

  [[nodiscard]] const std::string& Folder() const { return _folder; }

  // The pixels (RGBA, rows from the top) of the picture file `picturePath`, whose content is
  // `source`, rasterised at width × height: true and `rgba` filled when a valid entry is stored.
  bool Find(const std::string& picturePath, std::string_view source, int width, int height,
            std::vector<std::uint8_t>& rgba) const;
  // Stores `rgba` (width × height × 4 bytes) as the picture's entry; false when it could not.
  bool Store(const std::string& picturePath, std::string_view source, int width, int height,
             std::span<const std::uint8_t> rgba) const;

  // The entry's file for a picture file and size.
  [[nodiscard]] std::string EntryPath(const std::string& picturePath, int width, int height) const;

  // A fast 64-bit hash of `bytes` (not cryptographic).
  [[nodiscard]] static std::uint64_t Hash(std::span<const std::uint8_t> bytes);

  // The run-length coding of the pixels (exposed for the tests): a sequence of 32-bit words, each
  // followed by one pixel (the high bit set: that pixel repeated, count in the low bits) or by
  // that many pixels.
  static void Encode(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out);
  // False when `coded` is malformed or does not give exactly `pixels` pixels.
  static bool Decode(std::span<const std::uint8_t> coded, std::size_t pixels, std::vector<std::uint8_t>& rgba);

 private:
  std::string _folder;
};

}  // namespace Engine
