#pragma once
// Base of the visible UI elements (Image, Text): a colour, whether the element takes pointer hits
// (RaycastTarget), and the geometry it adds to its canvas's draw list each frame.
//
// The drawn colour is Color x StateTint x the alpha of the CanvasGroups above. StateTint belongs
// to the control that targets this graphic (a Button's pressed and disabled looks), so game code
// setting Color never fights the control's look.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <cstddef>
#include <memory>
#include <tuple>

namespace Engine {
class Texture;
}

namespace Engine::Ui {

// What a graphic needs to draw itself this frame.
struct GraphicDrawContext {
  PixelRect Rect;        // the element's rectangle in window pixels
  float Alpha = 1;       // CanvasGroup alpha over the element
  float PixelScale = 1;  // canvas units to pixels, element scales included (vertical)
  // Text entries of the list already used this frame; the list keeps older entries past it so
  // their string buffers are reused. Null: append.
  std::size_t* TextsUsed = nullptr;
};

class Graphic : public Component {
 public:
  using Requires = std::tuple<RectTransform>;

  [[nodiscard]] Color GetColor() const { return _color; }
  // Non-finite components are rejected with an error.
  void SetColor(Color color);
  [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }
  [[nodiscard]] Color StateTint() const { return _stateTint; }
  void SetStateTint(Color tint) { _stateTint = tint; }

  // The colour that reaches the screen, before CanvasGroup alpha.
  [[nodiscard]] Color DrawColor() const;

  [[nodiscard]] RectTransform& Rect() const { return *GetComponent<RectTransform>(); }

  // Appends this graphic's geometry to `list`.
  virtual void Populate(DrawList& list, const GraphicDrawContext& context) const = 0;

 protected:
  // Adds a quad to `list`, merging into the previous command when it uses the same texture.
  static void EmitQuad(DrawList& list, const std::shared_ptr<Texture>& texture, Vec2 pMin, Vec2 pMax, Vec2 uvMin,
                       Vec2 uvMax, Color tint);
  // Adds a triangle fan: points[0] is the centre, the rest its rim in order.
  static void EmitFan(DrawList& list, const std::shared_ptr<Texture>& texture, const Vec2* points, const Vec2* uvs,
                      std::size_t count, Color tint);

  Color _color = Color::White();
  bool _raycastTarget = true;

 private:
  static DrawCommand& CommandFor(DrawList& list, const std::shared_ptr<Texture>& texture);

  Color _stateTint = Color::White();
};

}  // namespace Engine::Ui
