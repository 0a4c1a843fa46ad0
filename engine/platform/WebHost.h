#pragma once
// The browser side of the platform host (the WebAssembly build for phone browsers). The window,
// events and touch go through Host like on the desktop: SDL turns the page's touches into finger
// events (the first finger is pointer 0, the primary one) and the page's mouse events from touches
// are prevented. What differs in a browser lives here:
//   - the frame loop is the browser's per-frame callback: nothing may block the page's thread, so
//     the caller hands over one frame as a function and returns;
//   - the data folder lives in browser storage (IndexedDB): it is mounted and loaded before the
//     game first reads it, and written back after every save (Files::OnDataWritten). A write-back
//     takes a while (tens of milliseconds): when the page is hidden or goes away meanwhile, the
//     files not yet written back are kept at once in the page's synchronous storage
//     (localStorage) and put back on the next start when they are newer than what IndexedDB has;
//   - one tab at a time holds the save (the page decides which, see web/shell.html): a tab that
//     hands over writes back what it has and then nothing more (ReleaseSave);
//   - the page says when it is hidden or shown again (SetPageShownListener) and where notches
//     and home bars are (FollowSafeArea);
//   - the command-line options come from the page's URL query;
//   - log lines go to the browser console by level (info to its log, warnings and errors to its
//     warning and error streams), not all to the error stream as stderr would.
// Outside a browser the same calls keep their contract with plain means (a loop, the real folder,
// an empty query), so the application has one code path and tests run natively.
//
// Lifetime: on the web RunFrameLoop returns before the first frame runs and the caller's stack is
// gone by then, so everything the frame function uses must be owned by it (capture by value or
// through shared pointers), never referenced from the caller's locals.

#include "engine/core/Log.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Engine::Platform::WebHost {

// True in the WebAssembly build.
[[nodiscard]] bool IsBrowser();

// The browser console method a log line of this level goes to: "log", "warn" or "error".
[[nodiscard]] const char* ConsoleMethodFor(LogLevel level);

// Sends the log to the browser console by level (see ConsoleMethodFor). Outside a browser the
// log stays on stderr, which is the desktop's console.
void RouteLogToConsole();

// The page's URL query including the leading '?', or "" (also outside a browser).
[[nodiscard]] std::string PageQuery();

// Keeps `folder` (absolute, e.g. the default data folder) in browser storage: creates it, mounts
// it, loads what an earlier visit stored, and then calls `ready(true)`. In a browser `ready` runs
// later, from the event loop, once storage answered (`ready(false)` when it could not be mounted or
// loaded: the game then runs with a folder that is not kept, and one error is logged). Outside a
// browser the folder is created and `ready` runs at once. Mounting twice is refused (logged,
// `ready(false)`). After this, every successful Files::WriteAtomic inside the folder, made in a
// watched runtime (see WatchDataWrites; the current one at mount time is watched), schedules a
// write-back of the folder to storage.
void MountDataFolder(const std::string& folder, std::function<void(bool ok)> ready);

// Lets the writes of `runtime` reach browser storage: the storage is the page's, the write event is
// the runtime's (Files::OnDataWritten), so the host watches each runtime it runs. Watching twice
// is a no-op; the watch ends with the runtime.
void WatchDataWrites(Runtime& runtime);

// The mounted folder, or "" before MountDataFolder succeeded.
[[nodiscard]] const std::string& DataFolder();

// Writes the data folder back to browser storage now (a write already under way is followed by
// one more, so the last save always reaches storage). No-op outside a browser or before mounting.
void SyncDataFolder();

// How many write-backs were started and how many finished without error since the start; for
// tests and for the page's diagnostics.
struct SyncCounts {
  std::uint32_t Started = 0;
  std::uint32_t Finished = 0;
  std::uint32_t Failed = 0;
};
[[nodiscard]] SyncCounts GetSyncCounts();

// Keeps whatever was saved but not yet written back in the page's synchronous storage, and starts
// a write-back: for a page that may be gone in a moment (hidden, or unloading). No-op outside a
// browser, before mounting and after ReleaseSave.
void FlushDataFolder();

// This tab no longer holds the save: writes back what it has, then writes nothing more (later
// saves stay in memory only); `released` runs once the last write-back has finished (at once
// outside a browser).
void ReleaseSave(std::function<void()> released);

// True once ReleaseSave was called.
[[nodiscard]] bool SaveReleased();

// Who hears the page being hidden (false) and shown again (true); one listener, replaced by the
// next call, none with an empty function. The platform host pauses the game on it.
void SetPageShownListener(std::function<void(bool shown)> listener);

// False while the page is hidden (true outside a browser).
[[nodiscard]] bool PageShown();

// Tells the page's state to the listener and flushes the save when hidden (the page calls this).
void SetPageShown(bool shown);

// Reads the page's safe-area insets (CSS pixels, times the device pixel ratio) into the current
// runtime's Screen::SetSafeAreaInsets; the page calls it again on every resize and rotation.
// No-op outside a browser or without a current runtime.
void FollowSafeArea();

// The insets in the screen's pixels (left, bottom, right, top) for insets in CSS pixels (top,
// right, bottom, left as CSS lists them) at a device pixel ratio; negative or non-finite values
// count as 0, a ratio that is not positive as 1.
struct SafeInsets {
  float Left = 0, Bottom = 0, Right = 0, Top = 0;
  bool operator==(const SafeInsets&) const = default;
};
[[nodiscard]] SafeInsets InsetsInPixels(float top, float right, float bottom, float left, float pixelRatio);

// Calls `frame` once per displayed frame until it returns false; `done` (may be empty) runs once
// after the last frame, with everything the frame function captured still alive, then the frame
// function is destroyed. In a browser this returns at once and frames come from the browser's
// animation callback; elsewhere it loops and returns after `done`. Starting a second loop while
// one runs is refused with an error.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done = {});

// True while a frame loop started by RunFrameLoop is running.
[[nodiscard]] bool IsFrameLoopRunning();

}  // namespace Engine::Platform::WebHost
