#pragma once
// The game's input surface: a screen-covering UI element whose pointer notifications become three
// game-wide events. Operations listen to them while they run. The events are class-level, so
// every UIInput of the scene raises the same ones and listeners need no reference to it; their
// handlers live in the runtime (see RuntimeEvent.h), so a new runtime starts with none.
//
// The drag cap is measured in the canvas's reference pixels (the canvas scaler's reference
// resolution, 1080 × 1920), so a stroke at the cap cuts as fast on a small window as on a phone of
// three times the pixels: on a 540-wide window a cap of 3 lets 1.5 window pixels through per step.
// The raised magnitude stays in window pixels, the unit operations measure their on-screen paths
// in (a stroke's progress is its drags over the path's length, both in window pixels). What adds
// drags up to a fixed distance (the defibrillator's rub) turns them into drag units first
// (DragUnitsPerWindowPixel): pixels of the 540 x 960 window the game's gestures were tuned at, so
// the same gesture, a stroke across the same share of the screen, goes as far on a small window
// as on a big phone.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RuntimeEvent.h"
#include "engine/ui/EventHandlers.h"

// Drag direction in screen coordinates, y growing upwards. Stored and authored by name.
enum class InputType : int {
  Up = 0,
  Right = 1,
  Down = 2,
  Left = 3,
  UpRight = 4,
  DownRight = 5,
  DownLeft = 6,
  UpLeft = 7
};

// Authored names, visible wherever a list of directions is described.
template <>
struct Engine::EnumNames<InputType> {
  static constexpr std::pair<std::string_view, InputType> Values[] = {{"Up", InputType::Up},
                                                                      {"Right", InputType::Right},
                                                                      {"Down", InputType::Down},
                                                                      {"Left", InputType::Left},
                                                                      {"UpRight", InputType::UpRight},
                                                                      {"DownRight", InputType::DownRight},
                                                                      {"DownLeft", InputType::DownLeft},
                                                                      {"UpLeft", InputType::UpLeft}};
};

namespace Engine {
template <class T>
class SceneLookup;
}

namespace UIInputEvents {
struct PointerDown;
struct PointerUp;
struct Drag;
}  // namespace UIInputEvents

class UIInput : public Engine::Component,
                public Engine::Ui::IPointerDownHandler,
                public Engine::Ui::IPointerUpHandler,
                public Engine::Ui::IDragHandler {
 public:
  static inline const Engine::RuntimeEvent<UIInputEvents::PointerDown> onPointerDown;
  static inline const Engine::RuntimeEvent<UIInputEvents::PointerUp> onPointerUp;
  // Direction class and magnitude (window pixels, at most _sensitivity reference pixels) of one
  // drag step.
  static inline const Engine::RuntimeEvent<UIInputEvents::Drag, InputType, float> onDrag;

  void OnPointerDown(const Engine::Ui::PointerEventData& data) override;
  void OnPointerUp(const Engine::Ui::PointerEventData& data) override;
  void OnDrag(const Engine::Ui::PointerEventData& data) override;

  // Any movement with both components non-zero is diagonal; no movement counts as Down.
  static InputType GetInputType(Engine::Vec2 delta);
  // Turns one drag step into its event arguments (direction, capped magnitude) and raises onDrag.
  void Drag(Engine::Vec2 delta);

  // Cap of a drag step's magnitude in reference pixels; negative or non-finite values are rejected
  // (logged).
  [[nodiscard]] float Sensitivity() const { return _sensitivity; }
  void SetSensitivity(float sensitivity);
  // The cap in window pixels now: the sensitivity times the root canvas's scale factor (1 when
  // the surface hangs under no canvas).
  [[nodiscard]] float CapInWindowPixels() const;

  // The window the game's gestures were tuned at: the default window and the scripted player's.
  static constexpr float TUNED_WINDOW_WIDTH = 540;
  static constexpr float TUNED_WINDOW_HEIGHT = 960;
  // Drag units per window pixel now: the root canvas's scale on the tuned window over its scale
  // now (1 on the tuned window, and under a canvas without a scaler or without area).
  [[nodiscard]] float DragUnitsPerWindowPixel() const;
  // The same for the first active input surface of `runtime`'s scenes (1 without one), through
  // the caller's lookup.
  [[nodiscard]] static float DragUnitsPerWindowPixel(Engine::Runtime& runtime, Engine::SceneLookup<UIInput>& surfaces);

  static void Describe(Engine::TypeBuilder<UIInput>& t);

 private:
  float _sensitivity = 3;
};
