/*
 * Fills one process-wide table with SDL_mixer's functions, either looked up in a library opened at
 * run time or taken from the linked one. Load runs LoadOnce a single time and reports its outcome;
 * the table may be read once Loaded is true, which is stored after the entries are written.
 */
#define SCRUBIN_MIXER_LIBRARY_LOADER
#include "engine/audio/MixerLibrary.h"

#include <SDL2/SDL_mixer.h>

#include "engine/audio/MixerFunctions.inc"

#include <atomic>
#include <mutex>

#if SCRUBIN_MIXER_LOADED_LATE
#include <dlfcn.h>

#include <cstring>
#endif

namespace Engine::MixerLibrary {
namespace {

struct State {
  std::once_flag Once;
  Table Functions;
  std::atomic<bool> Loaded{false};
  std::string Error;
};

// A local static is built on first use, and the language makes that safe across threads.
State& Shared() {
  static State state;
  return state;
}

#if SCRUBIN_MIXER_LOADED_LATE
constexpr const char* SONAME = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Resolve(void* library, const char* name, F& out, std::string& error) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    // Keeps the first missing name; later failures do not overwrite it.
    if (error.empty()) error = std::string(SONAME) + " has no " + name;
    return false;
  }
  static_assert(sizeof(out) == sizeof(symbol));
  // Copies the bits because dlsym returns an object pointer while out is a function pointer; the
  // assertion above checks that the sizes agree.
  std::memcpy(&out, &symbol, sizeof(out));
  return true;
}

void LoadOnce(State& state) {
  // The library stays loaded for the rest of the process, as a linked one would.
  void* library = dlopen(SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    state.Error = why != nullptr ? why : std::string("cannot load ") + SONAME;
    return;
  }
  bool ok = true;
// Resolve stands left of &&, so the remaining names are still looked up after one has failed.
#define SCRUBIN_MIXER_RESOLVE(name) ok = Resolve(library, #name, state.Functions.name, state.Error) && ok;
  SCRUBIN_MIXER_FUNCTIONS(SCRUBIN_MIXER_RESOLVE)
#undef SCRUBIN_MIXER_RESOLVE
  state.Loaded.store(ok, std::memory_order_release);
}
#else
void LoadOnce(State& state) {
#define SCRUBIN_MIXER_LINKED(name) state.Functions.name = &::name;
  SCRUBIN_MIXER_FUNCTIONS(SCRUBIN_MIXER_LINKED)
#undef SCRUBIN_MIXER_LINKED
  state.Loaded.store(true, std::memory_order_release);
}
#endif

}  // namespace

bool Load(std::string& error) {
  State& state = Shared();
  // Threads arriving during the first call wait here until it ends, so state.Error is complete
  // when read below.
  std::call_once(state.Once, [&state] { LoadOnce(state); });
  const bool loaded = state.Loaded.load(std::memory_order_acquire);
  if (!loaded) error = state.Error;
  return loaded;
}

bool IsLoaded() {
  return Shared().Loaded.load(std::memory_order_acquire);
}

const Table& Functions() {
  return Shared().Functions;
}

}  // namespace Engine::MixerLibrary
