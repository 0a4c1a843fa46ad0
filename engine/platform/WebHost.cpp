#include "engine/platform/WebHost.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FramePacer.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::Platform::WebHost {

namespace {

struct LoopState {
  std::function<bool()> Frame;
  std::function<void()> Done;
  bool Running = false;
  FramePacer Pacer;  // each loop paces from its own first frame
};

struct StorageState {
  std::string Folder;
  bool Mounting = false;
  bool SyncInFlight = false;
  bool SyncPending = false;
  bool Releasing = false;
  bool Released = false;
  SyncCounts Counts;
  std::function<void(bool)> Ready;
  std::function<void()> OnReleased;
};

struct PageState {
  bool Shown = true;
  std::function<void(bool)> Listener;
};

// Marks a runtime whose writes are watched (a service of that runtime, so it goes with it).
struct DataWriteWatch {
  HandlerId Handler;
};

LoopState& Loop() {
  static LoopState state;
  return state;
}

StorageState& Storage() {
  static StorageState state;
  return state;
}

PageState& Page() {
  static PageState state;
  return state;
}

// A write belongs to the folder when it is the folder itself or lies below it.
bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/';
}

void EndLoop() {
  LoopState& loop = Loop();
  // Move out first: `done` may start a new loop, and the frame function is destroyed only after
  // `done` ran, so whatever both captured is still alive inside `done`.
  std::function<bool()> frame = std::move(loop.Frame);
  std::function<void()> done = std::move(loop.Done);
  loop.Frame = nullptr;
  loop.Done = nullptr;
  loop.Running = false;
  if (done) done();
}

#ifdef __EMSCRIPTEN__
void BrowserFrame() {
  LoopState& loop = Loop();
  if (!loop.Running || !loop.Frame) return;
  // The animation callback comes at the display's rate (120 Hz on many phones); frames run at
  // most at 60.
  if (!loop.Pacer.FrameDue(FramePacer::Clock::now(), FramePacer::PeriodFor(Application::TargetFrameRate()))) return;
  if (!loop.Frame()) {
    emscripten_cancel_main_loop();
    EndLoop();
  }
}

// clang-format off
EM_JS(void, JsMountFolder, (const char* folderPtr), {
  ScrubinStorage.mount(UTF8ToString(folderPtr), function(ok, restored) { _ScrubinWebStorageMounted(ok ? 1 : 0, restored); });
});

EM_JS(void, JsSyncFolder, (), {
  ScrubinStorage.sync(function(ok) { _ScrubinWebStorageSynced(ok ? 1 : 0); });
});

EM_JS(void, JsNoteWritten, (const char* pathPtr), {
  ScrubinStorage.note(UTF8ToString(pathPtr));
});

EM_JS(void, JsKeepUnsaved, (), {
  ScrubinStorage.keepUnsaved();
});

EM_JS(void, JsSaveReleased, (), {
  ScrubinStorage.released = true;
  if (Module.scrubinStorageReleased) Module.scrubinStorageReleased();
});

EM_JS(int, JsSafeArea, (float* out), {
  var area = Module.scrubinSafeArea ? Module.scrubinSafeArea() : null;
  if (!area) return 0;
  HEAPF32[out >> 2] = area.top;
  HEAPF32[(out >> 2) + 1] = area.right;
  HEAPF32[(out >> 2) + 2] = area.bottom;
  HEAPF32[(out >> 2) + 3] = area.left;
  HEAPF32[(out >> 2) + 4] = window.devicePixelRatio || 1;
  return 1;
});

EM_JS(void, JsConsoleLine, (int method, const char* textPtr, int length), {
  var text = UTF8ToString(textPtr, length);
  if (method === 2) console.error(text);
  else if (method === 1) console.warn(text);
  else console.log(text);
});

EM_JS(char*, JsPageQuery, (), {
  var q = (typeof location !== "undefined" && location.search) ? location.search : "";
  var size = lengthBytesUTF8(q) + 1;
  var ptr = _malloc(size);
  stringToUTF8(q, ptr, size);
  return ptr;
});
// clang-format on
#endif

void FinishRelease() {
  StorageState& s = Storage();
  if (!s.Releasing || s.SyncInFlight || s.SyncPending) return;
  s.Releasing = false;
  s.Released = true;
  Log::Info("Storage: this tab no longer holds the save");
  std::function<void()> released = std::move(s.OnReleased);
  s.OnReleased = nullptr;
  if (released) released();
}

void StartSync() {
  StorageState& s = Storage();
  // A tab that handed the save over writes nothing more: another one holds it now.
  if (s.Released) return;
  if (s.SyncInFlight) {
    // Storage takes one write-back at a time; the newest data goes out right after this one.
    s.SyncPending = true;
    return;
  }
  s.SyncInFlight = true;
  s.SyncPending = false;
  ++s.Counts.Started;
#ifdef __EMSCRIPTEN__
  JsSyncFolder();
#else
  // The real folder is its own storage: a write-back is done as soon as it starts.
  s.SyncInFlight = false;
  ++s.Counts.Finished;
  FinishRelease();
#endif
}

void MountFinished(bool ok) {
  StorageState& s = Storage();
  s.Mounting = false;
  if (ok) {
    if (Runtime::HasCurrent()) WatchDataWrites(Runtime::Current());
  } else {
    Log::Error("Storage: the data folder '{}' is not kept in this browser; progress will not survive a reload",
               s.Folder);
    s.Folder.clear();
  }
  std::function<void(bool)> ready = std::move(s.Ready);
  s.Ready = nullptr;
  if (ready) ready(ok);
}

}  // namespace

}  // namespace Engine::Platform::WebHost

#ifdef __EMSCRIPTEN__
// Called from the page's storage callbacks.
extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebStorageMounted(int ok, int restored) {
  if (ok != 0 && restored > 0)
    Engine::Log::Info("Storage: put back {} file(s) saved just before the page last went away", restored);
  Engine::Platform::WebHost::MountFinished(ok != 0);
  // What was put back goes to IndexedDB too.
  if (ok != 0 && restored > 0) Engine::Platform::WebHost::SyncDataFolder();
}

extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebStorageSynced(int ok) {
  using namespace Engine::Platform::WebHost;
  StorageState& s = Storage();
  s.SyncInFlight = false;
  if (ok != 0) {
    ++s.Counts.Finished;
  } else {
    ++s.Counts.Failed;
  }
  if (s.SyncPending) StartSync();
  FinishRelease();
}

// The page's side of the background and the tab in charge (see web/shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebPageShown(int shown) {
  Engine::Platform::WebHost::SetPageShown(shown != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebFlushSave() {
  Engine::Platform::WebHost::FlushDataFolder();
}

extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebReleaseSave() {
  Engine::Platform::WebHost::ReleaseSave([]() { Engine::Platform::WebHost::JsSaveReleased(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void ScrubinWebSafeAreaChanged() {
  Engine::Platform::WebHost::FollowSafeArea();
}

// Support hooks for the page's console (and the browser test): read and write one stored
// preference of the running game, and see how many write-backs reached browser storage.
extern "C" EMSCRIPTEN_KEEPALIVE int ScrubinWebGetPref(const char* key, int defaultValue) {
  if (key == nullptr || !Engine::Runtime::HasCurrent()) {
    Engine::Log::Error("ScrubinWebGetPref: no key or no running game");
    return defaultValue;
  }
  return Engine::Preferences::GetInt(key, defaultValue);
}

extern "C" EMSCRIPTEN_KEEPALIVE int ScrubinWebSetPref(const char* key, int value) {
  if (key == nullptr || key[0] == '\0' || !Engine::Runtime::HasCurrent()) {
    Engine::Log::Error("ScrubinWebSetPref: no key or no running game");
    return 0;
  }
  Engine::Preferences::SetInt(key, value);
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int ScrubinWebSyncsFinished() {
  return static_cast<int>(Engine::Platform::WebHost::GetSyncCounts().Finished);
}
#endif

namespace Engine::Platform::WebHost {

bool IsBrowser() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

const char* ConsoleMethodFor(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Info:
      break;
  }
  return "log";
}

#ifdef __EMSCRIPTEN__
namespace {
void ConsoleOutput(LogLevel level, std::string_view text) {
  const int method = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
  JsConsoleLine(method, text.data(), static_cast<int>(text.size()));
}
}  // namespace
#endif

void RouteLogToConsole() {
#ifdef __EMSCRIPTEN__
  Log::SetOutput(&ConsoleOutput);
#endif
}

std::string PageQuery() {
#ifdef __EMSCRIPTEN__
  char* raw = JsPageQuery();
  std::string query = raw != nullptr ? raw : "";
  std::free(raw);
  return query;
#else
  return {};
#endif
}

void WatchDataWrites(Runtime& runtime) {
  if (runtime.FindService<DataWriteWatch>() != nullptr) return;
  runtime.Service<DataWriteWatch>().Handler = Files::OnDataWritten(runtime).Add([](const std::string& path) {
    if (!IsInside(path, Storage().Folder)) return;
#ifdef __EMSCRIPTEN__
    JsNoteWritten(path.c_str());
#endif
    StartSync();
  });
}

void MountDataFolder(const std::string& folder, std::function<void(bool ok)> ready) {
  StorageState& s = Storage();
  if (!s.Folder.empty() || s.Mounting) {
    Log::Error("Storage: a data folder is already mounted ('{}'); '{}' is not", s.Folder, folder);
    if (ready) ready(false);
    return;
  }
  if (folder.empty() || folder[0] != '/') {
    Log::Error("Storage: the data folder must be an absolute path, not '{}'", folder);
    if (ready) ready(false);
    return;
  }
  s.Folder = folder;
  while (s.Folder.size() > 1 && s.Folder.back() == '/') s.Folder.pop_back();
  s.Mounting = true;
  s.Ready = std::move(ready);
#ifdef __EMSCRIPTEN__
  JsMountFolder(s.Folder.c_str());
#else
  MountFinished(Files::CreateDirectories(s.Folder) || Files::Exists(s.Folder));
#endif
}

const std::string& DataFolder() {
  return Storage().Folder;
}

void SyncDataFolder() {
  if (Storage().Folder.empty() || Storage().Mounting) return;
  StartSync();
}

SyncCounts GetSyncCounts() {
  return Storage().Counts;
}

void FlushDataFolder() {
  StorageState& s = Storage();
  if (s.Folder.empty() || s.Mounting || s.Released) return;
#ifdef __EMSCRIPTEN__
  JsKeepUnsaved();
#endif
  StartSync();
}

void ReleaseSave(std::function<void()> released) {
  StorageState& s = Storage();
  if (s.Released) {
    if (released) released();
    return;
  }
  s.OnReleased = std::move(released);
  s.Releasing = true;
  if (s.Folder.empty() || s.Mounting) {
    FinishRelease();
    return;
  }
  StartSync();
  FinishRelease();
}

bool SaveReleased() {
  return Storage().Released;
}

void SetPageShownListener(std::function<void(bool shown)> listener) {
  Page().Listener = std::move(listener);
}

bool PageShown() {
  return Page().Shown;
}

void SetPageShown(bool shown) {
  PageState& page = Page();
  page.Shown = shown;
  if (page.Listener) page.Listener(shown);
  if (!shown) FlushDataFolder();
}

SafeInsets InsetsInPixels(float top, float right, float bottom, float left, float pixelRatio) {
  const float ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1.0f;
  auto pixels = [ratio](float css) { return std::isfinite(css) && css > 0 ? css * ratio : 0.0f; };
  return {pixels(left), pixels(bottom), pixels(right), pixels(top)};
}

void FollowSafeArea() {
#ifdef __EMSCRIPTEN__
  if (!Runtime::HasCurrent()) return;
  float area[5] = {};
  if (JsSafeArea(area) == 0) return;
  const SafeInsets insets = InsetsInPixels(area[0], area[1], area[2], area[3], area[4]);
  Screen::SetSafeAreaInsets(insets.Left, insets.Bottom, insets.Right, insets.Top);
#endif
}

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done) {
  LoopState& loop = Loop();
  if (loop.Running) {
    Log::Error("WebHost.RunFrameLoop: a frame loop is already running");
    return;
  }
  if (!frame) {
    Log::Error("WebHost.RunFrameLoop: no frame function");
    if (done) done();
    return;
  }
  loop.Frame = std::move(frame);
  loop.Done = std::move(done);
  loop.Pacer = FramePacer();
  loop.Running = true;
#ifdef __EMSCRIPTEN__
  // 0 fps: the browser's animation callback paces the frames. No simulated infinite loop: the
  // caller returns and the page's event loop takes over.
  emscripten_set_main_loop(&BrowserFrame, 0, 0);
#else
  while (loop.Frame()) {
  }
  EndLoop();
#endif
}

bool IsFrameLoopRunning() {
  return Loop().Running;
}

}  // namespace Engine::Platform::WebHost
