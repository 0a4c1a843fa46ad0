/*
 * Opens SDL_ttf faces on demand, keeps them by pixel size and weight, and measures and wraps text
 * with them. Face is the way in for the rest: it starts SDL_ttf, settles which file to use and
 * returns the cached or newly opened face. MeasureText breaks its text with WrapLines before
 * measuring, so its size matches those line breaks. The static Font functions forward to the
 * library of the current runtime.
 */
#include "engine/render/Font.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/MediaFunctions.inc"

namespace Engine {

namespace {

std::string DefaultFile(bool bold) {
  std::string name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::string bundled = std::string(SCRUBIN_SOURCE_DIR) + "/assets/fonts/" + name;
  if (Files::Exists(bundled)) return bundled;
  return "/usr/share/fonts/truetype/dejavu/" + name;
}

// Nearby sizes share one face: 12.6 and 13.4 both become 13, while 0.3 is raised to 1 and 900
// lowered to 512.
int PixelSize(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

float LineWidth(TTF_Font* face, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

}  // namespace

FontLibrary::~FontLibrary() {
  // Faces are closed first, because they must not outlive the SDL_ttf start they were opened
  // under.
  CloseFaces();
  if (_ttfStarted) TTF_Quit();  // SDL_ttf counts its starts: other runtimes keep theirs
}

void FontLibrary::CloseFaces() {
  for (auto& [key, face] : _faces) TTF_CloseFont(static_cast<TTF_Font*>(face));
  _faces.clear();
}

// Pointers obtained from Face before this call are dead after it. An empty name brings back the
// default file at the next Face call for that weight, and clearing _reported lets a bad new file
// be logged.
void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
  CloseFaces();
  _regular = std::move(regular);
  _bold = std::move(bold);
  _reported = false;
}

void* FontLibrary::Face(float size, bool bold) {
  // Only success is remembered: a failed start is tried again at the next call, but logged once.
  if (!_ttfStarted) {
    if (TTF_Init() != 0) {
      if (!_reported) Log::Error("Font: SDL_ttf cannot start: {}", TTF_GetError());
      _reported = true;
      return nullptr;
    }
    _ttfStarted = true;
  }
  auto key = std::make_pair(PixelSize(size), bold);
  auto it = _faces.find(key);
  if (it != _faces.end()) return it->second;
  // A reference, so the default found below is stored in the member and the disk is not searched
  // again for that weight.
  std::string& file = bold ? _bold : _regular;
  if (file.empty()) file = DefaultFile(bold);
  TTF_Font* face = TTF_OpenFont(file.c_str(), key.first);
  if (face == nullptr) {
    if (!_reported) Log::Error("Font: cannot open '{}': {}", file, TTF_GetError());
    // One flag covers the start and both weights, so after any failure further ones stay quiet
    // until SetFontFiles.
    _reported = true;
    return nullptr;
  }
  _faces.emplace(key, face);
  return face;
}

float FontLibrary::LineHeight(float size, bool bold) {
  if (!std::isfinite(size) || size <= 0) return 0;
  auto* face = static_cast<TTF_Font*>(Face(size, bold));
  // Without a face an estimate keeps lines apart: size 20 gives 24.
  return face ? static_cast<float>(TTF_FontLineSkip(face)) : size * 1.2f;
}

void FontLibrary::WrapLines(std::string_view text, float size, float maxWidth, bool bold,
                            std::vector<std::string>& lines) {
  lines.clear();
  auto* face = static_cast<TTF_Font*>(Face(size, bold));
  std::size_t start = 0;
  // The bound is inclusive so that a trailing newline yields a last empty line: "a\n" gives "a"
  // and "", and empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    // Written as a negation so that a NaN width, like zero or a negative one, means no wrapping.
    if (face == nullptr || !(maxWidth > 0)) {
      lines.emplace_back(paragraph);
    } else {
      std::string line;
      std::size_t pos = 0;
      while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        if (space == std::string_view::npos) space = paragraph.size();
        std::string_view word = paragraph.substr(pos, space - pos);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The line grows word by word until the next would overflow: if "aa bb" fits but "aa bb
        // cc" does not, the lines are "aa bb" and "cc". An empty line takes its word unmeasured,
        // which is how an overlong word gets placed.
        if (!line.empty() && LineWidth(face, candidate) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        pos = space + 1;
      }
      lines.push_back(line);
    }
    start = end + 1;
  }
}

Vec2 FontLibrary::MeasureText(std::string_view text, float size, float maxWidth, bool bold) {
  if (!std::isfinite(size) || size <= 0) {
    Log::Error("Font::MeasureText: size {} is not a positive number", size);
    return {0, 0};
  }
  auto* face = static_cast<TTF_Font*>(Face(size, bold));
  if (face == nullptr) return {0, 0};
  std::vector<std::string> lines;
  WrapLines(text, size, maxWidth, bold, lines);
  float width = 0;
  for (const std::string& line : lines) width = std::max(width, LineWidth(face, line));
  // Empty lines count towards the height, so empty text is zero wide but one line high.
  return {width, static_cast<float>(TTF_FontLineSkip(face)) * static_cast<float>(lines.size())};
}

// --- the facade over the current runtime's library ----------------------------------------------

namespace {
FontLibrary& Library() {
  return Runtime::Current().Service<FontLibrary>();
}
}  // namespace

Vec2 Font::MeasureText(std::string_view text, float size, float maxWidth, bool bold) {
  return Library().MeasureText(text, size, maxWidth, bold);
}
void Font::WrapLines(std::string_view text, float size, float maxWidth, bool bold, std::vector<std::string>& lines) {
  Library().WrapLines(text, size, maxWidth, bold, lines);
}
float Font::LineHeight(float size, bool bold) {
  return Library().LineHeight(size, bold);
}
void Font::SetFontFiles(std::string regular, std::string bold) {
  Library().SetFontFiles(std::move(regular), std::move(bold));
}
void* Font::Face(float size, bool bold) {
  return Library().Face(size, bold);
}

}  // namespace Engine
