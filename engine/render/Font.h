#pragma once
// Text measurement and the font faces the backend draws with (DejaVu Sans, regular and bold,
// through SDL2_ttf). Works without a display, so headless UI layout measures exactly what a
// window would draw. Faces are opened once per pixel size and kept by the runtime's FontLibrary
// (runtime.Service<FontLibrary>()) until the runtime ends; Font's static members are the facade
// over the current runtime's library. Main thread only.
//
// Wrapping is greedy on spaces: a word that does not fit on a line of its own is put on one
// anyway; explicit '\n' starts a new line. Drawing (the SDL backend) uses the same line breaks.

#include "engine/core/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The font files and open faces of one runtime.
class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // See Font for what each does.
  [[nodiscard]] Vec2 MeasureText(std::string_view text, float size, float maxWidth = 0, bool bold = false);
  void WrapLines(std::string_view text, float size, float maxWidth, bool bold, std::vector<std::string>& lines);
  [[nodiscard]] float LineHeight(float size, bool bold = false);
  void SetFontFiles(std::string regular, std::string bold);
  [[nodiscard]] void* Face(float size, bool bold);

 private:
  void CloseFaces();

  std::string _regular;
  std::string _bold;
  std::map<std::pair<int, bool>, void*> _faces;  // TTF_Font* by (pixel size, bold)
  bool _reported = false;
  bool _ttfStarted = false;
};

class Font {
 public:
  // Size in pixels of `text` at `size` pixels per em; maxWidth > 0 wraps lines at that width.
  // Non-finite or non-positive sizes measure as zero (logged).
  [[nodiscard]] static Vec2 MeasureText(std::string_view text, float size, float maxWidth = 0, bool bold = false);
  // The lines `text` breaks into (see above).
  static void WrapLines(std::string_view text, float size, float maxWidth, bool bold, std::vector<std::string>& lines);
  // Distance between baselines, in pixels.
  [[nodiscard]] static float LineHeight(float size, bool bold = false);

  // The font files; defaults to assets/fonts/DejaVuSans*.ttf when present, else the system's
  // DejaVu fonts. Setting them closes the open faces.
  static void SetFontFiles(std::string regular, std::string bold);
  // The TTF_Font* for a size (clamped to 1..512 pixels), or null when no font file opens (logged
  // once).
  [[nodiscard]] static void* Face(float size, bool bold);
};

}  // namespace Engine
