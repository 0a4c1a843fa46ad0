/*
 * Connects the operating system to a Runtime through SDL: it opens a window or sets up a run
 * without one, installs the matching render backend, turns events into pointer and back input, and
 * paces and presents frames. Install comes first, because it sets the backend and the screen size;
 * after that a frame loop pumps events, draws, saves a screenshot if wanted, presents and waits.
 * Focus loss and a hidden page are two separate flags that feed one pause state. Creation returns
 * null when a window or renderer cannot be had, and the half-built host's destructor releases what
 * was already opened.
 */
#include "engine/platform/Host.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/WebHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/render/MediaFunctions.inc"

namespace Engine::Platform {

namespace {
// Upper limit in pixels for either side, shared by the size parser, which refuses larger values,
// and the windowless factories, which clamp to it.
constexpr int MAX_SIDE = 8192;

// The whole text must be one decimal number: from_chars skips no spaces and accepts no plus sign,
// and the check on end refuses trailing characters such as "960px". A minus sign parses but fails
// the range check. On a false return, out may already hold a number that was refused, so callers
// must drop it.
bool ParseSide(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 1 && out <= MAX_SIDE;
}
}  // namespace

// Splits at the first x or X, so "540x960" gives 540 and 960, while "540x960x2" fails because the
// second part "960x2" does not parse to its end. The other options keep their defaults.
std::optional<WindowOptions> ParseWindowSize(std::string_view text) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  WindowOptions options;
  if (!ParseSide(text.substr(0, x), options.Width) || !ParseSide(text.substr(x + 1), options.Height))
    return std::nullopt;
  return options;
}

// Scales first, since a high-density display has more pixels than window points, then flips y. In
// a 540 x 960 window with 1080 x 1920 pixels, the point (100, 200) becomes (200, 1920 - 400) =
// (200, 1520). A window side of zero uses scale 1 to avoid dividing by zero.
Vec2 WindowToPixels(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
  Vec2 scale(windowSize.x > 0 ? drawableSize.x / windowSize.x : 1,
             windowSize.y > 0 ? drawableSize.y / windowSize.y : 1);
  return {windowPoint.x * scale.x, drawableSize.y - windowPoint.y * scale.y};
}

// Needs no window size, because touch positions are fractions of the window: (0.25, 0.25) on 1080
// x 1920 pixels becomes (270, 1440).
Vec2 TouchToPixels(Vec2 normalised, Vec2 drawableSize) {
  return {normalised.x * drawableSize.x, (1 - normalised.y) * drawableSize.y};
}

// Takes the smaller of the two side ratios so that both sides fit, and rounds down so that neither
// ends up a pixel too large. 540 x 960 in an area of 800 x 480 has ratios of about 1.48 and 0.5,
// giving 270 x 480. An area with no room on a side is treated as unknown, and the size comes back
// as it was, apart from sides raised to 1.
Vec2 FitInside(int width, int height, int areaWidth, int areaHeight) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (areaWidth < 1 || areaHeight < 1 || (width <= areaWidth && height <= areaHeight))
    return {static_cast<float>(width), static_cast<float>(height)};
  const double scale = std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
  return {static_cast<float>(std::max(1.0, std::floor(width * scale))),
          static_cast<float>(std::max(1.0, std::floor(height * scale)))};
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
// The shape of the sound library's error hook (it takes printf-style arguments).
using SystemAudioErrorHook = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                      ...);
// Swallows the message. It must keep the hook's exact signature, variadic part included, because
// the library calls it through that pointer type.
void IgnoreSystemAudioError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietSystemAudioMessages() {
  static bool done = false;
  if (done) return;
  // Set before the attempt, so a missing library or symbol is not looked up again on later calls.
  done = true;
  // SDL loads the same library by this name later and gets this copy, hook included; it stays
  // loaded for the process.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return;
  void* symbol = dlsym(library, "snd_lib_error_set_handler");
  if (symbol == nullptr) return;
  int (*setHook)(SystemAudioErrorHook) = nullptr;
  static_assert(sizeof(setHook) == sizeof(symbol));
  // dlsym returns an object pointer, and standard C++ does not guarantee a cast from that to a
  // function pointer. Copying the bytes avoids the cast, and the assertion above ensures both have
  // the same size.
  std::memcpy(&setHook, &symbol, sizeof(setHook));
  setHook(&IgnoreSystemAudioError);
}
#else
void QuietSystemAudioMessages() {}
#endif

// A finger that is already down keeps its id. Otherwise the first empty slot is reused, and the
// list grows only when there is none: with A on 0 and B on 1, lifting A and touching with C gives
// C id 0 while B stays on 1. At MAX_POINTERS slots the finger gets -1 and its events are dropped.
int FingerSlots::Acquire(std::int64_t finger) {
  if (int existing = Find(finger); existing >= 0) return existing;
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (!_slots[i]) {
      _slots[i] = finger;
      return static_cast<int>(i);
    }
  }
  if (_slots.size() >= static_cast<std::size_t>(PointerInput::MAX_POINTERS)) return -1;
  _slots.emplace_back(finger);
  return static_cast<int>(_slots.size() - 1);
}

// The slot's index is the pointer id, so entries must not be moved or erased while a finger is
// down.
int FingerSlots::Find(std::int64_t finger) const {
  for (std::size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i] && *_slots[i] == finger) return static_cast<int>(i);
  return -1;
}

// Empties the slot without shrinking the list, which keeps the ids of the other fingers unchanged.
int FingerSlots::Release(std::int64_t finger) {
  int id = Find(finger);
  if (id >= 0) _slots[static_cast<std::size_t>(id)].reset();
  return id;
}

// Works through the ways a display can be missing before it builds a Host, then creates the
// window, fits it, and creates the renderer on it. Each failure prints one line to stderr and
// returns null, which tells the caller to run headless.
std::unique_ptr<Host> Host::CreateWindowed(const WindowOptions& options) {
  // Touches stay touches and the mouse stays the mouse: each reaches PointerInput once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // No X or Wayland session at all: say so once, before SDL's own probes print their complaints.
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // An empty variable counts as unset. A driver requested by name skips this early exit, so SDL
  // still gets to try it.
  if ((x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0') &&
      (requested == nullptr || requested[0] == '\0')) {
    std::fprintf(stderr, "scrubin: no display can be opened (no X or Wayland); running headless instead\n");
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "scrubin: no display can be opened (%s); running headless instead\n", SDL_GetError());
    return nullptr;
  }
  // Without X or Wayland, SDL may settle for a driver that shows nothing (offscreen, dummy): that
  // is no display for a player, unless someone asked for that driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (asked == nullptr || asked[0] == '\0') &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0)) {
    // No Host exists yet to do this in its destructor, so the video subsystem is shut down by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::fprintf(stderr, "scrubin: no display can be opened (no X or Wayland); running headless instead\n");
    return nullptr;
  }
  // From here on, an early return destroys this host, which closes whatever has been opened so
  // far. _videoStarted is set at once so that the video subsystem is included.
  std::unique_ptr<Host> host(new Host(Kind::Windowed));
  host->_videoStarted = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A first fit before the window exists, so it never opens taller than the screen; FitToDisplay
  // then allows for the frame the window manager adds.
  Vec2 size(static_cast<float>(options.Width), static_cast<float>(options.Height));
#ifndef __EMSCRIPTEN__
  // Display 0 is assumed because there is no window yet to ask; if its bounds cannot be read, the
  // requested size is used.
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0)
    size = FitInside(options.Width, options.Height, usable.w, usable.h);
#endif
  host->_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(size.x), static_cast<int>(size.y), flags);
  if (host->_window == nullptr) {
    std::fprintf(stderr, "scrubin: no window can be opened (%s); running headless instead\n", SDL_GetError());
    return nullptr;
  }
  host->_fullscreen = options.Fullscreen;
  // In a browser the page sizes the canvas to the viewport itself.
  if (!options.Fullscreen && !WebHost::IsBrowser()) {
    host->FitToDisplay();
    const Vec2 shown = host->WindowSize();
    if (static_cast<int>(shown.x) != options.Width || static_cast<int>(shown.y) != options.Height)
      Log::Info("Window: {} x {} made {} x {} to fit the screen", options.Width, options.Height, shown.x, shown.y);
  }
  if (!options.IconPath.empty()) host->SetIcon(options.IconPath);
  Uint32 rendererFlags =
      SDL_RENDERER_ACCELERATED | (options.VSync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  host->_renderer = SDL_CreateRenderer(host->_window, -1, rendererFlags);
  // Second try for machines without a hardware renderer. It asks for no vsync, and
  // WaitForNextFrame paces the frames in either case.
  if (host->_renderer == nullptr) host->_renderer = SDL_CreateRenderer(host->_window, -1, SDL_RENDERER_SOFTWARE);
  if (host->_renderer == nullptr) {
    std::fprintf(stderr, "scrubin: no renderer for the window (%s); running headless instead\n", SDL_GetError());
    return nullptr;
  }
  return host;
}

// Starts no SDL video. Sizes outside 1..8192 are clamped rather than refused, so 0 becomes 1.
std::unique_ptr<Host> Host::CreateHeadless(int width, int height) {
  std::unique_ptr<Host> host(new Host(Kind::Headless));
  host->_width = std::clamp(width, 1, MAX_SIDE);
  host->_height = std::clamp(height, 1, MAX_SIDE);
  return host;
}

// Stores just the size; the surface to draw on is made in Install, which also copes with failure
// to create it.
std::unique_ptr<Host> Host::CreateOffscreen(int width, int height) {
  std::unique_ptr<Host> host(new Host(Kind::Offscreen));
  host->_width = std::clamp(width, 1, MAX_SIDE);
  host->_height = std::clamp(height, 1, MAX_SIDE);
  return host;
}

void Host::SetIcon(const std::string& path) {
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (icon == nullptr) {
    Log::Error("Window: cannot read the icon '{}': {}", path, IMG_GetError());
    return;
  }
  // SDL copies the icon's pixels into the window, so the surface can be freed right after.
  SDL_SetWindowIcon(_window, icon);
  SDL_FreeSurface(icon);
  _hasIcon = true;
}

// Shrinks and moves the window so that it fits the display's usable area together with its frame.
// SDL's window size and position describe the content without the frame, so the border widths are
// added or subtracted throughout. If the usable area is unknown, the window is left alone.
void Host::FitToDisplay() {
  int display = SDL_GetWindowDisplayIndex(_window);
  if (display < 0) display = 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  // Some systems cannot report the borders; they then count as zero, and the fit covers the
  // content alone.
  if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  // Room left for the content once the frame is taken off: a usable height of 1040 with a top
  // border of 30 leaves 1010, so a content height of 960 still fits.
  const int areaW = usable.w - left - right, areaH = usable.h - top - bottom;
  const Vec2 fit = FitInside(w, h, areaW, areaH);
  const int fw = static_cast<int>(fit.x), fh = static_cast<int>(fit.y);
  if (fw != w || fh != h) SDL_SetWindowSize(_window, fw, fh);
  // A window that opened whole inside the usable area stays where it is: on X11 SDL waits up to
  // a tenth of a second for the window manager to report a move, before the first frame.
  int x = 0, y = 0;
  SDL_GetWindowPosition(_window, &x, &y);
  // Compares the outer edges, frame included, with the usable area; x and y are the content's
  // corner, hence the minus left and minus top.
  const bool inside = x - left >= usable.x && y - top >= usable.y && x + fw + right <= usable.x + usable.w &&
                      y + fh + bottom <= usable.y + usable.h;
  if (inside && fw == w && fh == h) return;
  // Centred in the usable area (clear of panels), frame included.
  SDL_SetWindowPosition(_window, usable.x + left + std::max(0, (areaW - fw) / 2),
                        usable.y + top + std::max(0, (areaH - fh) / 2));
}

// Order matters: the page listener captures this host, so it goes first; the renderer belongs to
// the window, and the window needs the video subsystem. The checks let a partly created host be
// destroyed too.
Host::~Host() {
  if (_listensToPage) WebHost::SetPageShownListener(nullptr);
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in window points, the unit of mouse events. Without a window this is the stored output
// size.
Vec2 Host::WindowSize() const {
  int w = _width, h = _height;
  if (_window != nullptr) SDL_GetWindowSize(_window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Measured in pixels, which can exceed WindowSize because the window allows high density. Pointer
// positions and runtime.Screen use this unit.
Vec2 Host::DrawableSize() const {
  int w = _width, h = _height;
  if (_renderer != nullptr) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Host::UpdateScreenSize(Runtime& runtime) {
  Vec2 size = DrawableSize();
  runtime.Screen.Width = static_cast<int>(size.x);
  runtime.Screen.Height = static_cast<int>(size.y);
}

void Host::Install(Runtime& runtime) {
  auto& render = runtime.Service<RenderSystem>();
  (void)runtime.Service<PointerInput>();
  // Pictures are rasterised when first drawn in every kind of run: a scene loads the pictures of
  // much it does not show yet (the hub holds every level's operations), headless runs draw
  // nothing, and a window's first frame waits only for what it shows.
  runtime.Service<TextureLibrary>().DecodeOnFirstUse = true;
  switch (_kind) {
    case Kind::Windowed:
      render.SetBackend(std::make_unique<SdlRenderBackend>(_renderer, false));
      // Once the start is shown, what later levels show is decoded while this one plays.
      runtime.Service<TextureLibrary>().DecodeAheadInBackground();
      if (WebHost::IsBrowser()) {
        // The page's window is the browser's tab: hidden is like losing the focus, and the page
        // knows where the notches are.
        _listensToPage = true;
        // The callback keeps the host's pointer and a reference to the runtime, so it may run only
        // while both exist. _listensToPage makes the destructor remove it.
        WebHost::SetPageShownListener([this, &runtime](bool shown) { SetPageShown(runtime, shown); });
        // A page that is already hidden at this point pauses the game now, without waiting for a
        // change to be reported.
        if (!WebHost::PageShown()) SetPageShown(runtime, false);
        WebHost::FollowSafeArea();
      }
      break;
    case Kind::Offscreen:
      if (auto backend = SdlRenderBackend::CreateOffscreen(_width, _height)) {
        render.SetBackend(std::move(backend));
      } else {
        // Without an offscreen surface the run goes on with the null backend at the same size; the
        // kind stays Offscreen.
        render.SetBackend(std::make_unique<NullRenderBackend>(_width, _height));
      }
      break;
    case Kind::Headless:
      render.SetBackend(std::make_unique<NullRenderBackend>(_width, _height));
      break;
  }
  // Comes after the switch so that the runtime knows its output size before the first frame,
  // without waiting for a resize event.
  UpdateScreenSize(runtime);
}

bool Host::PumpEvents(Runtime& runtime) {
  if (_kind == Kind::Windowed) {
    SDL_Event event;
    // A quit is remembered while the queue is drained, so events that arrived along with it are
    // still handled before the false return.
    bool quit = false;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) quit = true;
      HandleEvent(runtime, event);
    }
    if (quit) return false;
  }
  return !runtime.QuitRequested();
}

void Host::HandleEvent(Runtime& runtime, const SDL_Event& event) {
  auto& input = runtime.Service<PointerInput>();
  Vec2 drawable = DrawableSize();
  switch (event.type) {
    case SDL_KEYDOWN:
      // Holding a key sends repeated key-down events; without this check a held F11 would keep
      // flipping fullscreen and a held Escape would raise the back request again and again.
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        // Two listeners' routes for one press: the host's own callback first, then the runtime's.
        OnBackPressed.Raise();
        runtime.OnBackRequested.Raise();
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateScreenSize(runtime);
      // The window's pixels may be gone: the next frame is drawn and presented in full.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN)
        runtime.Service<RenderSystem>().Invalidate();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The matching up events may go to another window, so held pointers are released here.
        // Clearing the finger slots means that a finger still on the screen is ignored until it
        // goes down again.
        input.ReleaseAll();
        _mouseDown = false;
        _fingers.Clear();
        _focusLost = true;
        FollowPauseReasons(runtime);
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        _focusLost = false;
        FollowPauseReasons(runtime);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!_forwardsPointers) break;
      // Skips mouse events that SDL made from touches, a second guard beside the hints set in
      // CreateWindowed; otherwise one tap would reach the input twice.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        _mouseDown = true;
        input.PointerDown(0, WindowToPixels({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                                            WindowSize(), drawable));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (!_forwardsPointers) break;
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        _mouseDown = false;
        input.PointerUp(0, WindowToPixels({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                                          WindowSize(), drawable));
      }
      break;
    case SDL_MOUSEMOTION:
      if (!_forwardsPointers) break;
      // Motion is passed on whether or not a button is held.
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.PointerMove(0, WindowToPixels({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                                            WindowSize(), drawable));
      break;
    case SDL_FINGERDOWN:
      if (!_forwardsPointers) break;
      if (int id = _fingers.Acquire(static_cast<std::int64_t>(event.tfinger.fingerId)); id >= 0)
        input.PointerDown(id, TouchToPixels({event.tfinger.x, event.tfinger.y}, drawable));
      break;
    case SDL_FINGERMOTION:
      if (!_forwardsPointers) break;
      // A finger without a slot, because the ids ran out or the slots were cleared, gives -1 and
      // its movement is dropped.
      if (int id = _fingers.Find(static_cast<std::int64_t>(event.tfinger.fingerId)); id >= 0)
        input.PointerMove(id, TouchToPixels({event.tfinger.x, event.tfinger.y}, drawable));
      break;
    case SDL_FINGERUP:
      if (!_forwardsPointers) break;
      // Release frees the id but also returns it, so this last event still reaches the right
      // pointer.
      if (int id = _fingers.Release(static_cast<std::int64_t>(event.tfinger.fingerId)); id >= 0)
        input.PointerUp(id, TouchToPixels({event.tfinger.x, event.tfinger.y}, drawable));
      break;
    default:
      break;
  }
}

// Repeated reports of the same state return at once. Hiding releases held pointers just as focus
// loss does, because a phone may hide the page without sending a focus event.
void Host::SetPageShown(Runtime& runtime, bool shown) {
  if (_pageHidden == !shown) return;
  _pageHidden = !shown;
  if (_pageHidden) {
    runtime.Service<PointerInput>().ReleaseAll();
    _mouseDown = false;
    _fingers.Clear();
  }
  Log::Info(_pageHidden ? "Page: hidden" : "Page: shown again");
  FollowPauseReasons(runtime);
}

// Called after either flag changes. If the focus goes and then the page is hidden, showing the
// page alone leaves _focusLost set, so the game stays paused until the focus returns as well.
void Host::FollowPauseReasons(Runtime& runtime) {
  if (_focusLost || _pageHidden) {
    Pause(runtime);
  } else {
    Resume(runtime);
  }
}

void Host::Pause(Runtime& runtime) {
  // The second reason to pause must not get past this line: it would save the zero time scale and
  // zero volume as the values to restore, and the game would come back frozen and silent.
  if (_paused) return;
  _paused = true;
  Clock& clock = runtime.GetClock();
  _timeScaleBeforePause = clock.TimeScale;
  clock.TimeScale = 0;
  Audio& audio = runtime.Service<Audio>();
  _volumeBeforePause = audio.MasterVolume();
  audio.SetMasterVolume(0);
  audio.Pause();  // the music and the loops hold their place rather than run on unheard
  Log::Info(_pageHidden ? "Window: the page is hidden; paused" : "Window: lost the focus; paused");
}

void Host::Resume(Runtime& runtime) {
  // Makes a resume without an earlier pause do nothing, so a focus event at startup cannot
  // overwrite the current time scale or volume with the stored defaults.
  if (!_paused) return;
  _paused = false;
  runtime.GetClock().TimeScale = _timeScaleBeforePause;
  Audio& audio = runtime.Service<Audio>();
  audio.SetMasterVolume(_volumeBeforePause);
  audio.Resume();
  Log::Info("Window: shown with the focus again; playing");
}

void Host::Present() {
  if (_kind == Kind::Windowed && _renderer != nullptr) {
    SDL_RenderPresent(_renderer);
    ++_presents;
  }
}

void Host::Present(Runtime& runtime) {
  const RenderSystem* render = runtime.FindService<RenderSystem>();
  // Without a render system the count is 0, which equals the initial _presentedFrame, so nothing
  // is presented before a first frame was drawn.
  const std::uint64_t drawn = render != nullptr ? render->FramesDrawn() : 0;
  if (drawn == _presentedFrame) return;
  _presentedFrame = drawn;
  Present();
}

void Host::WaitForNextFrame() {
  if (_kind != Kind::Windowed) return;
  const auto now = FramePacer::Clock::now();
  const auto wait = _pacer.WaitBeforeNextFrame(now, FramePacer::PeriodFor(Application::TargetFrameRate()));
  // A zero or negative wait means the next frame is already due, so the thread does not sleep.
  if (wait > FramePacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

// Tries the backend's RGB rows first and falls back to RGBA pixels when the backend does not offer
// them. The backend fills in w and h, so the file has the size of the drawn frame, not of the
// window in points.
bool Host::SaveScreenshot(Runtime& runtime, const std::string& path) {
  IRenderBackend& backend = runtime.Service<RenderSystem>().Backend();
  int w = 0, h = 0;
  // An opaque frame goes to the file as RGB, read once into the PNG's own row layout.
  if (std::vector<std::uint8_t> scanlines; backend.ReadRgbScanlines(scanlines, w, h)) {
    if (!Texture::SaveRgbScanlinesPng(path, scanlines, w, h)) return false;
    Log::Info("Screenshot: wrote {} x {} to '{}'", w, h, path);
    return true;
  }
  std::vector<std::uint8_t> rgba;
  if (!backend.ReadPixels(rgba, w, h)) {
    Log::Error("Screenshot: this run draws no pixels (headless); nothing written to '{}'", path);
    return false;
  }
  if (!Texture::SavePng(path, rgba, w, h)) return false;
  Log::Info("Screenshot: wrote {} x {} to '{}'", w, h, path);
  return true;
}

namespace {

// The text with its lines broken at spaces to at most `width` characters (a message box does not
// wrap them itself); a longer word stays whole.
std::string WrapLines(const std::string& text, std::size_t width) {
  // Walks word by word, with column counting the characters on the current output line. Line
  // breaks in the text are kept and restart the count.
  std::string out;
  std::size_t column = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::size_t length = end - start;
    // The 1 stands for the space before the word. At width 72 and column 70, a one-letter word
    // makes exactly 72 and stays; a two-letter word makes 73 and moves to a new line. With column
    // 0 there is no break, so an overlong word does not leave an empty line before it.
    if (column > 0 && column + 1 + length > width) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out.append(text, start, length);
    column += length;
    if (end < text.size() && text[end] == '\n') {
      out += '\n';
      column = 0;
    }
    // Steps past the separator. After the last word, end equals the text's size, so start passes
    // it and the loop ends; an empty text takes one pass and yields an empty string.
    start = end + 1;
  }
  return out;
}

}  // namespace

void Host::ShowError(const std::string& title, const std::string& text) {
  if (_kind != Kind::Windowed || _window == nullptr) return;
  const std::string wrapped = WrapLines(text, 72);
  // Blocks until the box is closed. A failure is just logged, since the message box was itself the
  // way to report an error.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped.c_str(), _window) != 0)
    Log::Warning("Host: the error could not be shown in a window: {}", SDL_GetError());
}

void Host::ToggleFullscreen() {
  if (_window == nullptr) return;
  // Flipped first so the call can use the new value, and flipped back if SDL refuses, so that
  // IsFullscreen keeps matching the window.
  _fullscreen = !_fullscreen;
  if (SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error("Fullscreen: {}", SDL_GetError());
    _fullscreen = !_fullscreen;
  }
}

}  // namespace Engine::Platform
