/*
 * Holds a picture as RGBA bytes, top row first, fills it from colours, raw bytes or image files,
 * and writes PNG files. Loaded pictures pass a check of their declared size where one can be read,
 * are decoded by SDL_image, and reach the pixels through AdoptSurface. An SVG may instead be left
 * pending with just its size, path and cache stored; pixel access calls EnsureDecoded first, and
 * DecodePending draws the picture or puts a checkerboard in its place. Changes are merged into one
 * dirty rectangle, which TakeDirtyRect hands over and clears.
 */
#include "engine/render/Texture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#if SCRUBIN_ZLIB_PNG
#include <zlib.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/MediaFunctions.inc"

namespace Engine {

namespace {

// Rounds to the nearest step and saturates outside [0, 1]: 0.5 becomes 127.5, which lround takes
// to 128.
std::uint8_t ChannelToByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= Texture::MAX_SIZE && height <= Texture::MAX_SIZE;
}

// --- declared sizes, read before any decoding (a small file may declare a huge picture) ----------

struct DeclaredSize {
  // Doubles hold a PNG's 32-bit sizes exactly and an SVG's fractional lengths as well.
  double Width = 0;
  double Height = 0;
  bool InPixels = false;  // plain numbers (or px): what the rasteriser itself would use
};

// Sets no lower limit: a size below 1 passes here, and AdoptSurface applies that limit once there
// is a surface.
bool ValidDeclaredSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width <= Texture::MAX_SIZE && height <= Texture::MAX_SIZE;
}

// The size in a PNG's header, when the bytes start like a PNG.
std::optional<DeclaredSize> PngDeclaredSize(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach the end of the height field: 8 of signature, 4 of chunk length, 4 of type, then
  // 4 each of width and height. The reads at 16 and 20 therefore stay inside the data.
  if (size < 24 || std::memcmp(data, SIGNATURE, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
  const auto be32 = [data](std::size_t at) {
    return static_cast<double>((std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]});
  };
  return DeclaredSize{be32(16), be32(20), true};
}

// Asks for less than PngDeclaredSize, which also wants IHDR in place, so data with only the
// signature right still goes through the chunk walk.
bool HasPngSignature(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, SIGNATURE, 8) == 0;
}

// Why PNG data is not a whole file (empty when it is): every chunk must fit in the data, and the
// last must be IEND. The decoder shows a file cut short as a partly blank picture without a word.
std::string PngCutShort(const std::uint8_t* data, std::size_t size) {
  // Chunks begin after the 8 signature bytes; callers check the signature first.
  std::size_t at = 8;
  while (at + 12 <= size) {
    const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                 (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
    // The loop condition keeps at + 12 within size, so this subtraction cannot wrap, whatever
    // length the chunk claims. In 100 bytes, a chunk at 33 may carry at most 100 - 33 - 12 = 55
    // bytes of data.
    if (length > size - at - 12)
      return fmt::format("cut short: its {} chunk at byte {} runs past the end ({} bytes)", type, at, size);
    // The 12 bytes are the length, type and CRC fields around the data. The CRC is stepped over,
    // not compared.
    at += std::size_t{12} + length;
    // Bytes after IEND are ignored.
    if (type == "IEND") return {};
  }
  return fmt::format("cut short: it ends after {} bytes without its IEND chunk", size);
}

// The value of attribute `name` in an element's attribute text (a name preceded by white space).
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  // Keeps looking past matches that are not the attribute itself: the "width" in "stroke-width"
  // has no white space before it, and a longer name has no equals sign where one is expected.
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const std::size_t end = tag.find(tag[i], i + 1);
    // A quote that is never closed ends the search at once; later matches are not tried.
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A length in pixels at 96 dots per inch; `plain` tells whether it had no unit (or px).
std::optional<double> Length(std::string_view text, bool& plain) {
  // strtod needs a terminated string, which a view into the middle of the tag does not give.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  std::string_view unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
  plain = unit.empty() || unit == "px";
  if (plain) return value;
  // At 96 dots per inch, 12pt is 16 pixels and 25.4mm is 96.
  if (unit == "pt") return value * 96.0 / 72.0;
  if (unit == "pc") return value * 16.0;
  if (unit == "mm") return value * 96.0 / 25.4;
  if (unit == "cm") return value * 96.0 / 2.54;
  if (unit == "in") return value * 96.0;
  // A flat estimate. Because plain is false, the result serves the size limit only and is not
  // taken as the size to draw at.
  if (unit == "em" || unit == "ex") return value * 16.0;
  return std::nullopt;  // percentages: the view box decides
}

// The size an SVG's root element declares (width and height, else its view box), when it is an
// SVG with a size the text states.
std::optional<DeclaredSize> SvgDeclaredSize(std::string_view text) {
  const std::size_t open = text.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find('>', open);
  // The attribute text starts past the 4 characters of "<svg". Without a closing bracket,
  // everything to the end of the text is searched.
  const std::string_view tag =
      text.substr(open + 4, close == std::string_view::npos ? std::string_view::npos : close - open - 4);
  DeclaredSize size;
  std::optional<double> boxWidth;
  std::optional<double> boxHeight;
  if (auto box = Attribute(tag, "viewBox")) {
    std::string numbers(*box);
    // strtod skips leading white space but not commas, so this lets "0,0,24,24" read like "0 0 24
    // 24".
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    double v[4] = {0, 0, 0, 0};
    const char* at = numbers.c_str();
    int read = 0;
    for (; read < 4; ++read) {
      char* end = nullptr;
      v[read] = std::strtod(at, &end);
      // Nothing was consumed, so read stays below 4 and the whole view box is disregarded.
      if (end == at) break;
      at = end;
    }
    if (read == 4) {
      boxWidth = v[2];
      boxHeight = v[3];
    }
  }
  bool plainWidth = false;
  bool plainHeight = false;
  std::optional<double> width;
  std::optional<double> height;
  if (auto w = Attribute(tag, "width")) width = Length(*w, plainWidth);
  if (auto h = Attribute(tag, "height")) height = Length(*h, plainHeight);
  // Each side falls back to the view box on its own: a width of "50%" with a 24 x 24 view box
  // gives 24, while the height may still come from its attribute. A side with neither source means
  // no declared size.
  if (!width && !boxWidth) return std::nullopt;
  if (!height && !boxHeight) return std::nullopt;
  size.Width = width ? *width : *boxWidth;
  size.Height = height ? *height : *boxHeight;
  // Both sides must be whole numbers without a unit or in px. A fraction leaves open how the
  // rasteriser rounds, and a size taken from the view box does not count as pixels; LoadFile then
  // measures a nominal drawing when it has to scale.
  size.InPixels = width && height && plainWidth && plainHeight && size.Width == std::floor(size.Width) &&
                  size.Height == std::floor(size.Height);
  return size;
}

#if !SCRUBIN_ZLIB_PNG
// An SDL_RWops that appends to a byte vector (SDL's memory streams have a fixed size).
struct VectorStream {
  // Borrowed: the vector belongs to whoever set up the stream and must outlive it.
  std::vector<std::uint8_t>* Out;
};

// Appends whatever the position, and returns the number of items rather than bytes, as SDL expects
// from a write callback.
size_t VectorWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* stream = static_cast<VectorStream*>(context->hidden.unknown.data1);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  stream->Out->insert(stream->Out->end(), bytes, bytes + size * count);
  return count;
}
Sint64 VectorSize(SDL_RWops* context) {
  return static_cast<Sint64>(static_cast<VectorStream*>(context->hidden.unknown.data1)->Out->size());
}
// Moves nothing and reports the end, which is where the next write goes in any case. This suits a
// writer that only goes forward.
Sint64 VectorSeek(SDL_RWops* context, Sint64, int) {
  return VectorSize(context);
}
// The stream is for writing only; zero items reads as the end of the data.
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
// Frees the SDL_RWops alone; the bytes stay with the vector's owner.
int VectorClose(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}
#endif

}  // namespace

// Ids start at 1, and the atomic counter gives textures made on different threads different ids.
std::uint64_t Texture::NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// An out-of-range size is logged and leaves the members at their defaults, since nothing has been
// set by then.
Texture::Texture(int width, int height, Color fill) {
  if (!ValidSize(width, height)) {
    Log::Error("Texture: size {} x {} is outside 1..{}", width, height, MAX_SIZE);
    return;
  }
  Resize(width, height, fill);
}

// The old contents are not kept: the whole picture becomes the fill colour. A refused size leaves
// the old picture and its size as they were.
bool Texture::Resize(int width, int height, Color fill) {
  if (!ValidSize(width, height)) {
    Log::Error("Texture: size {} x {} is outside 1..{}", width, height, MAX_SIZE);
    return false;
  }
  _pendingPath.clear();  // replaced, never decoded
  _width = width;
  _height = height;
  _pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  _placeholder = false;
  Fill(fill);
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  // The bounds come before the decoding, so a read outside a pending picture does not cause it to
  // be drawn.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
  EnsureDecoded();
  // Rows are stored from the top while y counts up from the bottom: in a picture 4 high, y = 0
  // reads row 3.
  const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(_height - 1 - y) * _width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  EnsureDecoded();
  int row = _height - 1 - y;
  std::uint8_t* p = &_pixels[(static_cast<std::size_t>(row) * _width + x) * 4];
  p[0] = ChannelToByte(color.R);
  p[1] = ChannelToByte(color.G);
  p[2] = ChannelToByte(color.B);
  p[3] = ChannelToByte(color.A);
  // The dirty rectangle counts rows from the top like the storage, hence row and not y.
  MarkDirty({x, row, 1, 1});
}

Color Texture::Sample(Vec2 uv) const {
  // An empty texture must leave here: with a width of 0 the clamps below would have an upper bound
  // under their lower one.
  if (IsEmpty() || !Math::IsFinite(uv)) return Color::Clear();
  // Takes the nearest texel and holds the edges: at a width of 4, u = 0.5 picks column 2, and u =
  // 1 gives 4, clamped to 3.
  int x = std::clamp(static_cast<int>(std::floor(uv.x * _width)), 0, _width - 1);
  int y = std::clamp(static_cast<int>(std::floor(uv.y * _height)), 0, _height - 1);
  return GetPixel(x, y);
}

void Texture::Fill(Color color) {
  _pendingPath.clear();  // every pixel replaced: no need to decode
  // After LoadFileOnFirstUse the size is known but the buffer is empty, so it has to be allocated
  // before the loop.
  if (_pixels.size() != static_cast<std::size_t>(_width) * _height * 4)
    _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
  std::uint8_t c[4] = {ChannelToByte(color.R), ChannelToByte(color.G), ChannelToByte(color.B), ChannelToByte(color.A)};
  for (std::size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], c, 4);
  MarkAllDirty();
}

bool Texture::SetBytes(std::span<const std::uint8_t> rgba) {
  // Decoding comes before the comparison because a pending picture's buffer is empty and no full
  // set of bytes would match it.
  EnsureDecoded();
  if (rgba.size() != _pixels.size()) {
    Log::Error("Texture::SetBytes: {} bytes given, {} expected", rgba.size(), _pixels.size());
    return false;
  }
  std::copy(rgba.begin(), rgba.end(), _pixels.begin());
  MarkAllDirty();
  return true;
}

// rgba is a whole picture of this texture's size, not just the region. One offset therefore serves
// both buffers, and the size check makes it valid in each. The rectangle counts rows from the top
// and is cut to the picture.
void Texture::CopyRegion(std::span<const std::uint8_t> rgba, TextureRect rect) {
  EnsureDecoded();
  if (rgba.size() != _pixels.size()) {
    Log::Error("Texture::CopyRegion: {} bytes given, {} expected", rgba.size(), _pixels.size());
    return;
  }
  int x0 = std::max(rect.X, 0), y0 = std::max(rect.Y, 0);
  int x1 = std::min(rect.X + rect.W, _width), y1 = std::min(rect.Y + rect.H, _height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    std::size_t offset = (static_cast<std::size_t>(row) * _width + x0) * 4;
    std::memcpy(&_pixels[offset], &rgba[offset], static_cast<std::size_t>(x1 - x0) * 4);
  }
  MarkDirty({x0, y0, x1 - x0, y1 - y0});
}

// Cuts the rectangle to the picture, then grows the dirty area to the box around both: {0, 0, 1,
// 1} and {9, 9, 1, 1} give {0, 0, 10, 10}, unchanged pixels included. A rectangle wholly outside
// changes nothing and does not reach Touch.
void Texture::MarkDirty(TextureRect rect) {
  int x0 = std::max(rect.X, 0), y0 = std::max(rect.Y, 0);
  int x1 = std::min(rect.X + rect.W, _width), y1 = std::min(rect.Y + rect.H, _height);
  if (x0 >= x1 || y0 >= y1) return;
  Touch();
  if (_dirty.Empty()) {
    _dirty = {x0, y0, x1 - x0, y1 - y0};
    return;
  }
  int dx0 = std::min(_dirty.X, x0), dy0 = std::min(_dirty.Y, y0);
  int dx1 = std::max(_dirty.X + _dirty.W, x1), dy1 = std::max(_dirty.Y + _dirty.H, y1);
  _dirty = {dx0, dy0, dx1 - dx0, dy1 - dy0};
}

// Hands the area over once: it is reset here, so a second consumer calling afterwards does not see
// the same change.
TextureRect Texture::TakeDirtyRect() {
  TextureRect r = _dirty;
  _dirty = {};
  return r;
}

namespace {
// The pixels of a 32-bit surface, row after row without the surface's padding.
void CopyRows(SDL_Surface* surface, std::vector<std::uint8_t>& out) {
  // The surface's pitch may be larger than this, so the rows are copied one by one.
  const auto rowBytes = static_cast<std::size_t>(surface->w) * 4;
  out.resize(rowBytes * static_cast<std::size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int row = 0; row < surface->h; ++row)
    std::memcpy(&out[static_cast<std::size_t>(row) * rowBytes],
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
                rowBytes);
  SDL_UnlockSurface(surface);
}
}  // namespace

// Takes ownership of the surface and frees it on success and failure alike. Null stands for a
// failed load and is logged with SDL_image's error, so a loader's result can be passed straight
// in. On failure the texture keeps what it held before.
bool Texture::AdoptSurface(void* surfacePtr, const std::string& what) {
  auto* surface = static_cast<SDL_Surface*>(surfacePtr);
  if (surface == nullptr) {
    Log::Error("Texture: cannot read {}: {}", what, IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) {
    Log::Error("Texture: cannot convert {}: {}", what, SDL_GetError());
    return false;
  }
  bool ok = ValidSize(rgba->w, rgba->h);
  if (!ok) {
    Log::Error("Texture: {} is {} x {}, outside 1..{}", what, rgba->w, rgba->h, MAX_SIZE);
  } else {
    _width = rgba->w;
    _height = rgba->h;
    CopyRows(rgba, _pixels);
    _placeholder = false;
    _pendingPath.clear();
    // An area left from the previous picture could reach past a smaller new one once merged, so it
    // is dropped before everything is marked.
    _dirty = {};
    MarkAllDirty();
  }
  SDL_FreeSurface(rgba);
  return ok;
}

bool Texture::DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error("Texture::DecodePng: no bytes");
    return false;
  }
  // The header is judged before the decoder allocates anything. Data whose header cannot be read
  // this way goes on, and AdoptSurface checks the size of what comes out.
  if (auto declared = PngDeclaredSize(bytes.data(), bytes.size());
      declared && !ValidDeclaredSize(declared->Width, declared->Height)) {
    Log::Error("Texture: PNG data declares {} x {}, beyond {}; not decoded", declared->Width, declared->Height,
               MAX_SIZE);
    return false;
  }
  if (HasPngSignature(bytes.data(), bytes.size())) {
    if (const std::string problem = PngCutShort(bytes.data(), bytes.size()); !problem.empty()) {
      Log::Error("Texture: PNG data is {}; not decoded", problem);
      return false;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The argument 1 makes the loader close rw. The stream only points into bytes, which has to stay
  // alive until the decoding is done.
  return AdoptSurface(IMG_LoadTyped_RW(rw, 1, "PNG"), "PNG data");
}

#if SCRUBIN_ZLIB_PNG
namespace {

// PNG stores its integers with the high byte first: 0x01020304 goes out as 01 02 03 04.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length field counts the data alone while the CRC begins at the type, so start is taken after
// the length is written. Copying 4 of type's 5 characters leaves out the terminating zero. With no
// data, as for IEND, the length is 0 and the CRC covers just the type.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  // The CRC covers the type and the data.
  PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// An RGBA8 PNG with no row filters, deflated at zlib's fastest level straight from the rows:
// several times quicker to write than the library's default settings, for files a few tens of
// percent larger, and without a filtered copy of the picture.
// The PNG file around a whole zlib stream of filtered scanlines.
void WritePngChunks(int width, int height, int colourType, std::span<const std::uint8_t> stream,
                    std::vector<std::uint8_t>& out) {
  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::uint8_t header[13];
  for (int i = 0; i < 4; ++i) {
    // Width fills bytes 0 to 3 and height bytes 4 to 7, high byte first: a width of 300 becomes 0,
    // 0, 1, 44.
    header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per channel
  // Must agree with the pixels in the stream: 6 means RGBA and 2 means RGB, the two values passed
  // here.
  header[9] = static_cast<std::uint8_t>(colourType);
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering (each row says "none")
  header[12] = 0;  // not interlaced
  // assign drops whatever out held before. PNG wants IHDR first and IEND last; the whole stream
  // goes into a single IDAT.
  out.assign(SIGNATURE, SIGNATURE + 8);
  PutChunk(out, "IHDR", header, sizeof header);
  PutChunk(out, "IDAT", stream.data(), stream.size());
  PutChunk(out, "IEND", nullptr, 0);
}

// An RGBA picture deflated straight from its rows (a zero filter byte before each).
bool WritePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
  // Counts the filter byte of each row too, so the output needs no refilling inside the loop: 2 x
  // 2 pixels are (8 + 1) * 2 = 18 input bytes.
  const uLong bound = deflateBound(&z, static_cast<uLong>((rowBytes + 1) * static_cast<std::size_t>(height)));
  // Left uninitialised: zeroing a frame's worth of bytes costs about what deflating it does.
  const std::unique_ptr<std::uint8_t[]> deflatedBytes(new std::uint8_t[bound]);
  z.next_out = deflatedBytes.get();
  z.avail_out = static_cast<uInt>(bound);
  std::uint8_t filter = 0;  // none
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    // The filter byte and the row go in as two inputs, which deflate joins into one stream; the
    // rows need not be copied to put a byte before each.
    z.next_in = &filter;
    z.avail_in = 1;
    ok = deflate(&z, Z_NO_FLUSH) == Z_OK;
    // The cast only suits zlib's pointer type; deflate reads its input and does not write to it.
    z.next_in = const_cast<std::uint8_t*>(rgba + rowBytes * static_cast<std::size_t>(y));
    z.avail_in = static_cast<uInt>(rowBytes);
    ok = ok && deflate(&z, Z_NO_FLUSH) == Z_OK;
  }
  // deflate may hold data back until Z_FINISH, and only Z_STREAM_END tells that the whole stream
  // was written.
  ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
  const std::size_t deflated = z.total_out;
  // Runs before the result is tested, so zlib's state is released after a failure too.
  deflateEnd(&z);
  if (!ok) return false;
  WritePngChunks(width, height, 6, std::span<const std::uint8_t>(deflatedBytes.get(), deflated), out);
  return true;
}

}  // namespace
#endif

bool Texture::EncodePng(std::vector<std::uint8_t>& out) const {
  out.clear();
  // A pending picture has no pixels to encode until it is drawn.
  EnsureDecoded();
  if (IsEmpty()) {
    Log::Error("Texture::EncodePng: the texture is empty");
    return false;
  }
  return EncodePng(_pixels, _width, _height, out);
}

bool Texture::EncodePng(std::span<const std::uint8_t> rgba, int width, int height, std::vector<std::uint8_t>& out) {
  out.clear();
  // The encoders walk the rows by width and height alone, so the byte count must match exactly
  // before they start.
  if (!ValidSize(width, height) || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    Log::Error("Texture::EncodePng: {} bytes are not a {} x {} picture", rgba.size(), width, height);
    return false;
  }
#if SCRUBIN_ZLIB_PNG
  if (!WritePng(rgba.data(), width, height, out)) {
    Log::Error("Texture::EncodePng: compressing {} x {} pixels failed", width, height);
    out.clear();
    return false;
  }
  return true;
#else
  // The surface borrows the caller's pixels instead of copying them; freeing it later leaves them
  // alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("Texture::EncodePng: {}", SDL_GetError());
    return false;
  }
  VectorStream stream{&out};
  SDL_RWops* rw = SDL_AllocRW();
  rw->size = VectorSize;
  rw->seek = VectorSeek;
  rw->read = VectorRead;
  rw->write = VectorWrite;
  rw->close = VectorClose;
  rw->hidden.unknown.data1 = &stream;
  // The argument 1 closes rw, which runs VectorClose. stream is a local that rw points to, so the
  // closing has to happen before this function returns.
  int result = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (result != 0 || out.empty()) {
    Log::Error("Texture::EncodePng: {}", IMG_GetError());
    out.clear();
    return false;
  }
  return true;
#endif
}

bool Texture::EncodeRgbScanlinesPng(std::span<const std::uint8_t> scanlines, int width, int height,
                                    std::vector<std::uint8_t>& out) {
  out.clear();
  // A scanline is one filter byte and three bytes per pixel, 7 for a width of 2. The zlib path
  // writes the filter byte as given, while the other path skips it and takes the colours as
  // unfiltered, so the two agree only when it is 0.
  const std::size_t scanline = static_cast<std::size_t>(width) * 3 + 1;
  if (!ValidSize(width, height) || scanlines.size() != scanline * static_cast<std::size_t>(height)) {
    Log::Error("Texture::EncodeRgbScanlinesPng: {} bytes are not {} x {} scanlines", scanlines.size(), width, height);
    return false;
  }
#if SCRUBIN_ZLIB_PNG
  // The scanlines are deflated as they are, in one call.
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
  const uLong bound = deflateBound(&z, static_cast<uLong>(scanlines.size()));
  // Left uninitialised: zeroing a frame's worth of bytes costs about what deflating it does.
  const std::unique_ptr<std::uint8_t[]> deflated(new std::uint8_t[bound]);
  z.next_in = const_cast<std::uint8_t*>(scanlines.data());
  z.avail_in = static_cast<uInt>(scanlines.size());
  z.next_out = deflated.get();
  z.avail_out = static_cast<uInt>(bound);
  // A single call can finish the stream because the output has deflateBound's room; any other
  // result counts as failure.
  const bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
  const std::size_t size = z.total_out;
  deflateEnd(&z);
  if (!ok) {
    Log::Error("Texture::EncodeRgbScanlinesPng: compressing {} x {} pixels failed", width, height);
    return false;
  }
  WritePngChunks(width, height, 2, std::span<const std::uint8_t>(deflated.get(), size), out);
  return true;
#else
  // Widened to opaque RGBA, because the shared encoder takes four channels.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = scanlines.data() + scanline * static_cast<std::size_t>(y) + 1;
    std::uint8_t* to = rgba.data() + static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      to[4 * x] = row[3 * x], to[4 * x + 1] = row[3 * x + 1], to[4 * x + 2] = row[3 * x + 2], to[4 * x + 3] = 255;
    }
  }
  return EncodePng(rgba, width, height, out);
#endif
}

bool Texture::SaveRgbScanlinesPng(const std::string& path, std::span<const std::uint8_t> scanlines, int width,
                                  int height) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeRgbScanlinesPng(scanlines, width, height, bytes)) return false;
  return WriteFile(path, bytes);
}

bool Texture::LoadFile(const std::string& path, float svgScale) {
  std::optional<std::string> bytes = Files::ReadAll(path);
  if (!bytes) {
    Log::Error("Texture: cannot open '{}'", path);
    return false;
  }
  const std::string what = "'" + path + "'";
  const bool svg = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
  // Only an SVG is scaled. A scale that is zero, negative or not finite is treated as 1.
  const bool scaled = svg && std::isfinite(svgScale) && svgScale > 0 && svgScale != 1;
  // The declared size is checked before anything is decoded or rasterised.
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  std::optional<DeclaredSize> declared = svg ? SvgDeclaredSize(*bytes) : PngDeclaredSize(data, bytes->size());
  // The signature decides here, not the extension, so PNG bytes under another name are checked as
  // well.
  if (!svg && HasPngSignature(data, bytes->size())) {
    if (const std::string problem = PngCutShort(data, bytes->size()); !problem.empty()) {
      Log::Error("Texture: {} is {}; not decoded", what, problem);
      return false;
    }
  }
  // With nothing declared there is no early check, and AdoptSurface still measures the decoded
  // picture.
  if (declared) {
    const double scale = scaled ? svgScale : 1.0;
    // A size not given in plain pixels is also checked unscaled, because it is drawn at nominal
    // size first: a scale of 0.1 must not let a huge nominal drawing through.
    if (!ValidDeclaredSize(declared->Width * scale, declared->Height * scale) ||
        (!declared->InPixels && !ValidDeclaredSize(declared->Width, declared->Height))) {
      Log::Error("Texture: {} declares {} x {} (at scale {}), beyond {}; not decoded", what, declared->Width,
                 declared->Height, scale, MAX_SIZE);
      return false;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (rw == nullptr) {
    Log::Error("Texture: cannot read '{}': {}", path, SDL_GetError());
    return false;
  }
  if (scaled) {
    int w = 0;
    int h = 0;
    if (declared && declared->InPixels) {
      // The size in the text is the rasteriser's own: no need to draw it at nominal size first.
      w = std::max(1, static_cast<int>(std::lround(declared->Width * svgScale)));
      // At least one pixel each way: 10 at a scale of 0.04 rounds to 0, and SDL_image takes a zero
      // side as one to work out itself.
      h = std::max(1, static_cast<int>(std::lround(declared->Height * svgScale)));
    } else {
      // Rasterise once at nominal size to learn it, then again at the scaled size.
      SDL_Surface* nominal = IMG_LoadSizedSVG_RW(rw, 0, 0);
      if (nominal == nullptr) {
        SDL_RWclose(rw);
        // Passing null logs SDL_image's error and returns false, like any other failed load.
        return AdoptSurface(nullptr, what);
      }
      w = std::max(1, static_cast<int>(std::lround(nominal->w * svgScale)));
      h = std::max(1, static_cast<int>(std::lround(nominal->h * svgScale)));
      SDL_FreeSurface(nominal);
      // The first drawing has read the stream through, so the second must start again from its
      // beginning.
      SDL_RWseek(rw, 0, RW_SEEK_SET);
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    // IMG_LoadSizedSVG_RW has no argument to close the stream, unlike IMG_Load_RW below.
    SDL_RWclose(rw);
    return AdoptSurface(surface, what);
  }
  return AdoptSurface(IMG_Load_RW(rw, 1), what);
}

namespace {

// A length in an SVG root's width or height: a plain number, or one in px. Other units and
// percentages are refused (the caller then rasterises to learn the size).
bool ParseSvgLength(std::string_view text, float& out) {
  // A bare "px" is not shortened, and fails at its first letter in the loop.
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  if (text.empty()) return false;
  float value = 0;
  float scale = 1;
  bool digits = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        // For "12.5" the digits before the point build 1 and then 12; after it, scale falls to 0.1
        // and adds 5 * 0.1.
        scale /= 10;
        value += static_cast<float>(c - '0') * scale;
      } else {
        value = value * 10 + static_cast<float>(c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // A sign, an exponent, a space, a second point or another unit ends here, and
      // LoadFileOnFirstUse then loads the file at once.
      return false;
    }
  }
  out = value;
  // Less than 1 is refused because ReadSvgSize cuts the value to whole pixels, which would leave
  // 0.
  return digits && value >= 1 && value <= static_cast<float>(Texture::MAX_SIZE);
}

// Reads `name="..."` inside the root element's text.
bool SvgAttribute(std::string_view element, std::string_view name, std::string_view& value) {
  for (std::size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
    const bool boundary = at > 0 && (element[at - 1] == ' ' || element[at - 1] == '\n' || element[at - 1] == '\t' ||
                                     element[at - 1] == '\r');
    std::size_t eq = at + name.size();
    // Stricter than Attribute: the equals sign and the quote must follow the name directly. A miss
    // is harmless to the result, as the file is then loaded at once.
    if (!boundary || eq + 1 >= element.size() || element[eq] != '=') continue;
    const char quote = element[eq + 1];
    if (quote != '"' && quote != '\'') continue;
    std::size_t end = element.find(quote, eq + 2);
    if (end == std::string_view::npos) return false;
    value = element.substr(eq + 2, end - eq - 2);
    return true;
  }
  return false;
}

// The nominal size of an SVG file from its root element's width and height; false when the
// header does not say it plainly.
bool ReadSvgSize(const std::string& path, int& width, int& height) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return false;
  // Only the first 4096 bytes are looked at, which keeps the probe short for large files. A root
  // element that does not end within them gives no size.
  char header[4096];
  std::size_t got = SDL_RWread(rw, header, 1, sizeof header);
  SDL_RWclose(rw);
  std::string_view text(header, got);
  std::size_t start = text.find("<svg");
  if (start == std::string_view::npos) return false;
  std::size_t end = text.find('>', start);
  if (end == std::string_view::npos) return false;
  std::string_view element = text.substr(start, end - start);
  std::string_view w, h;
  float fw = 0, fh = 0;
  if (!SvgAttribute(element, "width", w) || !SvgAttribute(element, "height", h) || !ParseSvgLength(w, fw) ||
      !ParseSvgLength(h, fh))
    return false;
  // The rasteriser's own nominal size is the whole pixels of these.
  width = static_cast<int>(fw);
  height = static_cast<int>(fh);
  return width >= 1 && height >= 1;
}

bool IsSvgPath(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

}  // namespace

// Stores the size, path and cache now and leaves the drawing for later. Files other than SVGs with
// a plainly stated size go to LoadFile and are decoded here. For a deferred picture, true means
// only that the header gave a usable size; a failure to draw it shows up in DecodePending.
bool Texture::LoadFileOnFirstUse(const std::string& path, float svgScale, std::shared_ptr<const PictureCache> cache) {
  int w = 0, h = 0;
  if (!IsSvgPath(path) || !ReadSvgSize(path, w, h)) return LoadFile(path, svgScale);
  if (std::isfinite(svgScale) && svgScale > 0 && svgScale != 1) {
    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * svgScale)));
    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * svgScale)));
  }
  // LoadFile is left to deal with a size out of range and to log why.
  if (!ValidSize(w, h)) return LoadFile(path, svgScale);
  _width = w;
  _height = h;
  _pixels.clear();
  // clear alone keeps the old buffer's memory, which a pending picture does not need.
  _pixels.shrink_to_fit();
  _placeholder = false;
  _pendingPath = path;
  _pictureCache = std::move(cache);
  // There are no pixels to hand over yet; the whole picture is marked once AdoptPendingPixels or
  // DecodePending has filled it. Touch still records that the texture changed.
  _dirty = {};
  Touch();
  return true;
}

// Touches no member of a texture and logs nothing: it gives back pixels or an error text. The
// drawing can thus be done apart from the texture, with the result handed to AdoptPendingPixels.
bool Texture::RasteriseSvg(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba,
                           std::string& error, const PictureCache* cache) {
  const std::optional<std::string> source = Files::ReadAll(path);
  if (!source) {
    error = fmt::format("cannot read '{}'", path);
    return false;
  }
  // The file is read even when the cache has the picture, because the lookup takes its text along
  // with the path and size.
  if (cache != nullptr && cache->Find(path, *source, width, height, rgba)) return true;
  SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw != nullptr) SDL_RWclose(rw);
  if (surface == nullptr) {
    error = fmt::format("cannot decode '{}': {}", path, IMG_GetError());
    return false;
  }
  // The size was already given out for layout, and AdoptPendingPixels accepts exactly width *
  // height * 4 bytes, so a different size is an error and is not stretched to fit.
  if (surface->w != width || surface->h != height) {
    error = fmt::format("'{}' decoded at {} x {}, not the {} x {} its header says", path, surface->w, surface->h, width,
                        height);
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (converted == nullptr) {
    error = fmt::format("cannot convert '{}': {}", path, SDL_GetError());
    return false;
  }
  CopyRows(converted, rgba);
  SDL_FreeSurface(converted);
  // The result is dropped on purpose: the pixels are complete whether or not the cache kept them.
  if (cache != nullptr) (void)cache->Store(path, *source, width, height, rgba);
  return true;
}

// SDL keeps data for each thread, such as its error text. A thread not started by SDL should call
// this before it ends, or that data leaks.
void Texture::ReleaseThreadState() {
  SDL_TLSCleanup();
}

// Accepts pixels only while the texture still waits for this path at this size. If it was
// meanwhile drawn, filled or pointed at another file, the call returns false and changes nothing,
// so a late result cannot overwrite newer contents.
bool Texture::AdoptPendingPixels(const std::string& path, std::vector<std::uint8_t>&& rgba) {
  if (_pendingPath.empty() || _pendingPath != path || rgba.size() != static_cast<std::size_t>(_width) * _height * 4)
    return false;
  _pixels = std::move(rgba);
  _pendingPath.clear();
  _pictureCache.reset();
  _placeholder = false;
  _dirty = {};
  MarkAllDirty();
  return true;
}

void Texture::DecodePending() {
  // A copy, because adopting the pixels clears _pendingPath while the path is still in use as an
  // argument.
  const std::string path = _pendingPath;
  const int w = _width, h = _height;
  std::vector<std::uint8_t> rgba;
  std::string error;
  if (RasteriseSvg(path, w, h, rgba, error, _pictureCache.get()) && AdoptPendingPixels(path, std::move(rgba))) return;
  // Cleared after a failure too, so that a broken file is not tried again on the next access.
  _pendingPath.clear();
  _pictureCache.reset();
  Log::Error("Texture: {}", error);
  // Keep the size everything was laid out with; show that the picture is missing.
  _pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      // Squares of 4 pixels: at (0, 0) the sum is 0 and the pixel magenta, at (4, 0) it is 1 and
      // the pixel black, at (4, 4) it is 2 and magenta again.
      const bool magenta = ((x / 4 + y / 4) % 2) == 0;
      p[0] = magenta ? 255 : 0, p[1] = 0, p[2] = magenta ? 255 : 0, p[3] = 255;
    }
  _placeholder = true;
  _dirty = {};
  MarkAllDirty();
}

bool Texture::SavePng(const std::string& path) const {
  std::vector<std::uint8_t> bytes;
  // The file is opened only once encoding has succeeded, so a failure here leaves an existing file
  // as it was.
  if (!EncodePng(bytes)) return false;
  return WriteFile(path, bytes);
}

bool Texture::SavePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(rgba, width, height, bytes)) return false;
  return WriteFile(path, bytes);
}

bool Texture::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
  if (rw == nullptr) {
    Log::Error("Texture: cannot write '{}': {}", path, SDL_GetError());
    return false;
  }
  bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
  // SDL_RWclose stands first so that it runs even after a failed write. Its result counts because
  // buffered bytes may reach the disk only on closing.
  ok = SDL_RWclose(rw) == 0 && ok;
  if (!ok) Log::Error("Texture: writing '{}' failed: {}", path, SDL_GetError());
  return ok;
}

std::shared_ptr<Texture> Texture::MakePlaceholder() {
  auto texture = std::make_shared<Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      texture->SetPixel(x, y, ((x / 4 + y / 4) % 2 == 0) ? Color{1, 0, 1, 1} : Color::Black());
  // Set after construction, because the constructor's Resize turns the flag off.
  texture->_placeholder = true;
  return texture;
}

}  // namespace Engine
