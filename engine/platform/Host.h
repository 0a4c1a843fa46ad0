#pragma once
// The platform host: what sits between the operating system and a Runtime. It owns the window and
// its SDL renderer (or nothing, headless), installs the matching render backend into the runtime,
// pumps SDL's events once per frame (quit, F11 fullscreen, resize, mouse and touch forwarded to
// PointerInput), presents frames and writes screenshots. Only the executable and tests use it.
//
// Three kinds:
//   CreateWindowed   a resizable portrait window (540 × 960 by default) with the game's icon,
//                    made smaller (same proportions) when it would not fit the display's usable
//                    area with its frame, vsync where available, a hardware renderer when there
//                    is one and the software renderer otherwise. Null, after one line on stderr
//                    saying so, when no display can be opened: the caller then falls back to a
//                    headless run.
//   CreateHeadless   no SDL video at all; the null render backend; runs anywhere.
//   CreateOffscreen  SDL's software renderer on a surface of the given size: real pixels with no
//                    display, for --screenshot and pixel tests.
//
// A window is presented only after a frame was drawn (RenderSystem skips unchanged frames), and
// redrawn in full when the system says its contents were lost (exposed, resized).
//
// Pointer coordinates: SDL's window coordinates (y down, in window points) and touch coordinates
// (normalised 0..1) become drawable pixels with y up. The mouse is pointer 0; a new finger takes
// the lowest free pointer id. SDL's mouse events synthesised from touches (and the reverse) are
// switched off so nothing counts twice. Escape (and a phone's back button) raises OnBackPressed.
//
// Focus: when the window loses the keyboard focus (another window in front, minimised, a phone
// app sent to the background) the held pointers are released and the game pauses: time scale 0
// and master volume 0 (what plays falls silent), the music and looped sounds held where they are
// (Audio::Pause). All come back as they were when the focus
// returns. Paused() says which; a deterministic run (recording, replay) also skips its frames
// while paused. In a browser a hidden page pauses the same way (a phone that switches apps may
// send no focus event), and the game plays again only once the page is shown and has the focus.
//
// Lifetime: Install the host into a runtime before stepping it. The runtime's render backend uses
// the host's renderer, so destroy the runtime (or replace its backend) before the host.

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FramePacer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine::Platform {

struct WindowOptions {
  int Width = 540;
  int Height = 960;
  std::string Title = "Scrub In";
  bool Fullscreen = false;
  bool VSync = true;
  // PNG or SVG shown by the window manager and task bar; none when empty. A file that cannot be
  // read is logged and the window opens without an icon.
  std::string IconPath;
};

// The largest size of `width` × `height`'s proportions that fits `areaWidth` × `areaHeight`; the
// size itself when it fits (a window is never made larger). Sides stay at least 1.
[[nodiscard]] Vec2 FitInside(int width, int height, int areaWidth, int areaHeight);

// Keeps the system sound library from printing its own lines on stderr when it probes for sound
// devices (a machine without a sound card prints a dozen); the audio backend reports the outcome
// in one line of the log. Call before starting audio; harmless where that library is absent.
void QuietSystemAudioMessages();

// "WxH" (e.g. "540x960") with each side in 1..8192; nullopt otherwise.
[[nodiscard]] std::optional<WindowOptions> ParseWindowSize(std::string_view text);

// Window points (y down) to drawable pixels (y up).
[[nodiscard]] Vec2 WindowToPixels(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);
// Normalised touch coordinates (0..1, y down) to drawable pixels (y up).
[[nodiscard]] Vec2 TouchToPixels(Vec2 normalised, Vec2 drawableSize);

// Gives each finger the lowest free pointer id for as long as it is down.
class FingerSlots {
 public:
  // The id of a finger that goes down (-1 when every id is taken).
  int Acquire(std::int64_t finger);
  // The id of a finger that is down, or -1.
  [[nodiscard]] int Find(std::int64_t finger) const;
  // Frees the finger's id; returns it (-1 when the finger was not down).
  int Release(std::int64_t finger);
  void Clear() { _slots.clear(); }

 private:
  std::vector<std::optional<std::int64_t>> _slots;
};

class Host {
 public:
  enum class Kind : std::uint8_t { Windowed, Headless, Offscreen };

  [[nodiscard]] static std::unique_ptr<Host> CreateWindowed(const WindowOptions& options);
  [[nodiscard]] static std::unique_ptr<Host> CreateHeadless(int width = 540, int height = 960);
  [[nodiscard]] static std::unique_ptr<Host> CreateOffscreen(int width = 540, int height = 960);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  [[nodiscard]] Kind GetKind() const { return _kind; }
  // Installs the render backend into the runtime and sets runtime.Screen to the output size.
  void Install(Runtime& runtime);
  // Handles pending platform events; false when the program should stop (window closed or the
  // runtime asked to quit).
  bool PumpEvents(Runtime& runtime);
  // Applies one SDL event (PumpEvents calls it; tests feed events directly).
  void HandleEvent(Runtime& runtime, const SDL_Event& event);
  // Shows the frame just drawn (windowed); nothing otherwise.
  void Present();
  // Shows the runtime's last frame only when one was drawn since the last present: a frame the
  // renderer skipped as unchanged is not presented again (the window keeps showing it).
  void Present(Runtime& runtime);
  // Windowed: sleeps until the next frame should start (FramePacer: at most 60 frames a
  // second, or Application::TargetFrameRate when lower). Other kinds return at once.
  void WaitForNextFrame();
  [[nodiscard]] std::uint64_t PresentCount() const { return _presents; }
  // Writes the last drawn frame as PNG; false (logged) when there are no pixels (headless) or
  // the file cannot be written. Call after a frame was drawn and before Present.
  bool SaveScreenshot(Runtime& runtime, const std::string& path);
  // Windowed: shows `text` in an error box over the window and waits until the player closes it.
  // Other kinds show nothing (the log has said it).
  void ShowError(const std::string& title, const std::string& text);
  void ToggleFullscreen();
  [[nodiscard]] bool IsFullscreen() const { return _fullscreen; }
  // True once the window was given its icon.
  [[nodiscard]] bool HasIcon() const { return _hasIcon; }
  // The window's size in window points (the output size for the other kinds).
  [[nodiscard]] Vec2 WindowSize() const;

  // Paused because the window lost its focus or the page is hidden (see the top of this file).
  [[nodiscard]] bool Paused() const { return _paused; }
  // The page was hidden (false) or shown again (true): the browser's page calls this through
  // WebHost; tests call it directly.
  void SetPageShown(Runtime& runtime, bool shown);
  // Off: the window's mouse and touch events no longer reach PointerInput (a replay owns the input).
  void SetForwardsPointerEvents(bool forwards) { _forwardsPointers = forwards; }

  // Escape on a keyboard, the back button on a phone: close what is open, or open the settings.
  Callback<> OnBackPressed;

 private:
  explicit Host(Kind kind) : _kind(kind) {}
  void UpdateScreenSize(Runtime& runtime);
  // Pauses when the first reason appears and plays again when the last one has gone.
  void FollowPauseReasons(Runtime& runtime);
  void Pause(Runtime& runtime);
  void Resume(Runtime& runtime);
  void SetIcon(const std::string& path);
  void FitToDisplay();
  [[nodiscard]] Vec2 DrawableSize() const;

  Kind _kind;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _videoStarted = false;
  bool _fullscreen = false;
  bool _mouseDown = false;
  bool _hasIcon = false;
  bool _paused = false;
  bool _focusLost = false;
  bool _pageHidden = false;
  bool _listensToPage = false;
  bool _forwardsPointers = true;
  double _timeScaleBeforePause = 1;
  float _volumeBeforePause = 1;
  int _width = 540;
  int _height = 960;
  FingerSlots _fingers;
  FramePacer _pacer;
  std::uint64_t _presentedFrame = 0;  // RenderSystem::FramesDrawn() at the last present
  std::uint64_t _presents = 0;
};

}  // namespace Engine::Platform
