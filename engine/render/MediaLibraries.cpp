/*
 * Fills one table of function pointers for SDL_image and one for SDL_ttf, each at the first call
 * of Image or Font. Depending on the build, the entries come from a library opened at run time or
 * from the linked functions. A call_once per library guards the filling, and a separate atomic
 * flag lets others ask about the outcome without causing a load. Load errors go to one text shared
 * by both libraries, behind a mutex.
 */
#define SCRUBIN_MEDIA_LIBRARY_LOADER
#include "engine/render/MediaLibraries.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/render/MediaFunctions.inc"

#include <atomic>
#include <mutex>
#include <type_traits>

#if SCRUBIN_MEDIA_LOADED_LATE
#include <dlfcn.h>

#include <cstring>
#endif

namespace Engine::MediaLibraries {
namespace {

std::mutex& ErrorMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& ErrorText() {
  static std::string text;
  return text;
}

// Functions may be read only after passing through Once; Loaded is atomic because it is read
// without it.
template <class Table>
struct Library {
  std::once_flag Once;
  Table Functions;
  std::atomic<bool> Loaded{false};
};

Library<ImageTable>& ImageLibrary() {
  static Library<ImageTable> library;
  return library;
}

Library<FontTable>& FontLibrary() {
  static Library<FontTable> library;
  return library;
}

#if SCRUBIN_MEDIA_LOADED_LATE
// What a function of a library that could not be loaded does: fails as the library's own
// would, with the reason in SDL_GetError.
template <class F>
struct Failing;
// Call has the exact signature of the entry it replaces. The return type picks the failure value:
// null for a TTF_OpenFont, -1 for a TTF_Init, nothing for void.
template <class R, class... A>
struct Failing<R (*)(A...)> {
  static R Call(A...) {
    SDL_SetError("%s", LoadError().c_str());
    if constexpr (std::is_pointer_v<R>) {
      return nullptr;
    } else if constexpr (!std::is_void_v<R>) {
      return static_cast<R>(-1);
    }
  }
};

// The first error wins, so a later failure in either library does not replace it.
void NoteError(const std::string& error) {
  const std::lock_guard<std::mutex> lock(ErrorMutex());
  if (ErrorText().empty()) ErrorText() = error;
}

// Leaves something callable in out either way. A null library adds no error here, since Open has
// already noted why.
template <class F>
bool Resolve(void* library, const char* soname, const char* name, F& out) {
  void* symbol = library != nullptr ? dlsym(library, name) : nullptr;
  if (symbol == nullptr) {
    out = &Failing<F>::Call;
    if (library != nullptr) NoteError(std::string(soname) + " has no " + name);
    return false;
  }
  static_assert(sizeof(out) == sizeof(symbol));
  // dlsym returns an object pointer, so its bytes are copied rather than cast to a function
  // pointer; the assertion above guards the size.
  std::memcpy(&out, &symbol, sizeof(out));
  return true;
}

void* Open(const char* soname) {
  // The library stays loaded for the rest of the process, as a linked one would.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror clears its message when read, so it is called once and kept.
    const char* why = dlerror();
    NoteError(why != nullptr ? why : std::string("cannot load ") + soname);
  }
  return library;
}

void LoadImage(Library<ImageTable>& state) {
  constexpr const char* SONAME = "libSDL2_image-2.0.so.0";
  void* library = Open(SONAME);
  bool ok = true;
  ImageTable& t = state.Functions;
// Resolve stands left of && so that it runs even after a failure; the other way round, entries
// after the first missing one would stay unfilled.
#define SCRUBIN_MEDIA_RESOLVE(name) ok = Resolve(library, SONAME, #name, t.name) && ok;
  SCRUBIN_IMAGE_FUNCTIONS(SCRUBIN_MEDIA_RESOLVE)
  state.Loaded.store(ok, std::memory_order_release);
}

void LoadFont(Library<FontTable>& state) {
  constexpr const char* SONAME = "libSDL2_ttf-2.0.so.0";
  void* library = Open(SONAME);
  bool ok = true;
  FontTable& t = state.Functions;
  SCRUBIN_FONT_FUNCTIONS(SCRUBIN_MEDIA_RESOLVE)
#undef SCRUBIN_MEDIA_RESOLVE
  state.Loaded.store(ok, std::memory_order_release);
}
#else
void LoadImage(Library<ImageTable>& state) {
#define SCRUBIN_MEDIA_LINKED(name) state.Functions.name = &::name;
  SCRUBIN_IMAGE_FUNCTIONS(SCRUBIN_MEDIA_LINKED)
  state.Loaded.store(true, std::memory_order_release);
}

void LoadFont(Library<FontTable>& state) {
  SCRUBIN_FONT_FUNCTIONS(SCRUBIN_MEDIA_LINKED)
#undef SCRUBIN_MEDIA_LINKED
  state.Loaded.store(true, std::memory_order_release);
}
#endif

}  // namespace

const ImageTable& Image() {
  Library<ImageTable>& library = ImageLibrary();
  // Threads arriving during the load wait here until the table is complete.
  std::call_once(library.Once, [&library] { LoadImage(library); });
  return library.Functions;
}

const FontTable& Font() {
  Library<FontTable>& library = FontLibrary();
  std::call_once(library.Once, [&library] { LoadFont(library); });
  return library.Functions;
}

// True only once every entry was resolved; a library that opened but lacks one function counts as
// not loaded.
bool IsImageLoaded() {
  return ImageLibrary().Loaded.load(std::memory_order_acquire);
}

bool IsFontLoaded() {
  return FontLibrary().Loaded.load(std::memory_order_acquire);
}

std::string LoadError() {
  const std::lock_guard<std::mutex> lock(ErrorMutex());
  return ErrorText();
}

}  // namespace Engine::MediaLibraries
