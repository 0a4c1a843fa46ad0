#pragma once
// A UI text label. It hands its string to the renderer as a DrawText entry (the renderer shapes
// and caches the glyphs); the label itself only keeps the string and its look. FontSize is in
// canvas units and scales with the canvas. Text does not take pointer hits unless RaycastTarget
// is switched on, so labels on buttons never swallow the button's presses.

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::Ui {

class Text : public Graphic {
 public:
  Text() {
    _color = Color::Black();
    _raycastTarget = false;
  }

  [[nodiscard]] const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  [[nodiscard]] float FontSize() const { return _fontSize; }
  // Must be finite and positive; otherwise rejected with an error.
  void SetFontSize(float size);
  [[nodiscard]] TextAlign Alignment() const { return _alignment; }
  void SetAlignment(TextAlign alignment) { _alignment = alignment; }
  [[nodiscard]] bool WordWrap() const { return _wordWrap; }
  void SetWordWrap(bool wrap) { _wordWrap = wrap; }

  // The size the string needs in canvas units, measured with the renderer's font; with word wrap
  // the width is limited to the element's current width.
  [[nodiscard]] Vec2 PreferredSize() const;

  void Populate(DrawList& list, const GraphicDrawContext& context) const override;

  static void Describe(auto& t) {
    t.Field("_color", &Text::_color)
        .Field("_raycastTarget", &Text::_raycastTarget)
        .Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_wordWrap", &Text::_wordWrap);
  }

 private:
  std::string _text;
  float _fontSize = 36;
  TextAlign _alignment = TextAlign::MiddleCenter;
  bool _wordWrap = true;
};

}  // namespace Engine::Ui
