#pragma once
// SDL_mixer, loaded when the game first opens its sound device rather than when the program
// starts. The library and what it links (decoders, a synthesizer, their own dependencies) are a
// large part of what a start would otherwise map and relocate, and a headless run or a
// screenshot plays no sound.
//
// On a Linux desktop the library is opened with dlopen by its soname and every SDL_mixer
// function this module calls goes through a table filled then: the Mix_ names are macros
// for the table's entries, so the backend calls them as it would the library's own. Elsewhere
// (the browser build, statically linked) the names are the library's functions themselves and
// Load always succeeds. A Mix_ function used without an entry here fails the desktop link (the
// library is not linked there): add it to SCRUBIN_MIXER_FUNCTIONS and to the macros in
// MixerFunctions.inc, which the backend includes after <SDL2/SDL_mixer.h>.

#include <string>

namespace Engine::MixerLibrary {

// The library's functions (MixerFunctions.inc).
struct Table;

// Loads the library the first time (from any thread, once per process) and fills the table.
// False, and the reason in `error`, when it or one of the functions is missing; the game then
// plays silently. Later calls give the first call's answer.
bool Load(std::string& error);
// Whether Load has succeeded in this process (nothing is loaded by asking).
[[nodiscard]] bool IsLoaded();
// The table; only after Load returned true.
[[nodiscard]] const Table& Functions();

}  // namespace Engine::MixerLibrary
