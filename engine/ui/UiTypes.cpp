/*
 * Adds the UI types to a TypeRegistry in one pass, with each base entered before the types that
 * name it through Base: Graphic ahead of Image and Text, Selectable ahead of Button, Toggle and
 * Slider.
 */
#include "engine/ui/UiTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace Engine::Ui {

void RegisterUiTypes(TypeRegistry& registry) {
  // Canvas stands for the whole set: once it is found, a repeated call leaves without registering
  // a type twice.
  if (registry.Find<Canvas>() != nullptr) return;
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasScaler>("CanvasScaler");
  registry.Register<CanvasGroup>("CanvasGroup");
  // Abstract: lets "#id:Graphic" and "#id:Selectable" name any image, text or control.
  registry.Register<Graphic>("Graphic");
  registry.Register<Image>("Image").Base<Graphic>();
  registry.Register<Text>("Text").Base<Graphic>();
  registry.Register<Selectable>("Selectable");
  registry.Register<Button>("Button").Base<Selectable>();
  registry.Register<Toggle>("Toggle").Base<Selectable>();
  registry.Register<Slider>("Slider").Base<Selectable>();
  registry.Register<LayoutPadding>("LayoutPadding");
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace Engine::Ui
