#pragma once
// The UI toolkit: screen-space overlay canvases of anchored rectangles with images, text and
// controls, laid out by layout groups, drawn into per-canvas draw lists, and driven by pointer
// events.
//
// Ownership: UI elements are components on scene objects, owned by their objects like any other
// component. UiSystem and EventSystem are runtime services (runtime.Service<T>()); a Canvas
// registers itself with UiSystem while it is active. Handlers receive PointerEventData by
// reference for the call only, and Graphic pointers returned by hit tests are valid for the
// current call: keep Ref<T> to hold on to anything. A canvas's DrawList is rebuilt every frame;
// never keep references into it past the frame.
//
// Coordinates: window pixels with y up and the origin at the bottom-left; canvas units are pixels
// of the canvas's reference layout (CanvasScaler), converted by the canvas's ScaleFactor.
//
// Frame: FramePhase::UiEvents routes the frame's pointers (EventSystem); FramePhase::Late, after
// the late hooks, applies layout groups and builds the draw lists (UiSystem).

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
