#pragma once
// Registers the UI toolkit's authored types: every component (canvas, scaler, group, rectangle,
// image, text, button, toggle, slider, layout groups) with the Graphic and Selectable bases, and
// the LayoutPadding struct. The enum names (ScaleMode, ImageType, FillMethod, SliderDirection and
// the render module's TextAlign) sit next to their enums.

namespace Engine {
class TypeRegistry;
}

namespace Engine::Ui {
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace Engine::Ui
