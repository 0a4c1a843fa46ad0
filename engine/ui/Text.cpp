/*
 * Measures the string and writes it to the draw list as a text entry plus a command that refers to
 * it. Entries may be left over from the previous frame, so Populate has to overwrite each field it
 * relies on; UiSystem trims the unused ones after filling.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Font.h"

#include <cmath>

namespace Engine::Ui {

void Text::SetFontSize(float size) {
  if (!std::isfinite(size) || size <= 0) {
    Log::Error("Text.SetFontSize: rejected {} on '{}'; it must be positive", size, Name());
    return;
  }
  _fontSize = size;
}

Vec2 Text::PreferredSize() const {
  if (_text.empty()) return {0, 0};
  float maxWidth = 0;
  if (_wordWrap) {
    if (const auto* rect = GetComponent<RectTransform>()) maxWidth = rect->Size().x;
  }
  Runtime* runtime = FindRuntime();
  if (runtime == nullptr) return Font::MeasureText(_text, _fontSize, maxWidth);  // a template being laid out
  return runtime->Service<FontLibrary>().MeasureText(_text, _fontSize, maxWidth);
}

void Text::Populate(DrawList& list, const GraphicDrawContext& context) const {
  Color tint = DrawColor();
  tint.A *= context.Alpha;
  // Returns before a slot is taken, so an invisible label costs neither an entry nor a command.
  if (_text.empty() || tint.A <= 0) return;
  // UiSystem keeps last frame's entries alive: assigning into one reuses its string buffer.
  std::size_t slot = context.TextsUsed != nullptr ? (*context.TextsUsed)++ : list.Texts.size();
  if (slot >= list.Texts.size()) list.Texts.resize(slot + 1);
  DrawText& entry = list.Texts[slot];
  entry.Text.assign(_text);
  entry.FontSize = _fontSize * context.PixelScale;
  entry.Tint = tint;
  entry.Rect = context.Rect;
  entry.Align = _alignment;
  entry.Wrap = _wordWrap;
  DrawCommand& command = list.Commands.emplace_back();
  // An index stays valid when a later label resizes Texts, where a pointer might not.
  command.TextIndex = static_cast<std::int32_t>(slot);
}

}  // namespace Engine::Ui
