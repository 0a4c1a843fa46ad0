#pragma once
// SDL_image and SDL_ttf, loaded when a picture is first decoded or a text first measured rather
// than when the program starts. With what they link (image codecs, a shaper, their own
// dependencies) they are a good part of what a start would otherwise map and relocate, and a
// start that draws its pictures from the picture cache and shows no text needs neither.
//
// On a Linux desktop each library is opened with dlopen by its soname at the first call of one
// of its functions (from any thread, once per process), and every function this module calls
// goes through a table filled then: the IMG_ and TTF_ names are macros for the tables' entries
// (MediaFunctions.inc, included after the libraries' headers), so callers read as plain library
// calls. When a library cannot be loaded its table holds functions that fail as the library's
// would (null or -1) with the reason in SDL_GetError, so callers report it as any other failure.
// Elsewhere (the browser build, statically linked) the names are the libraries' own functions.
// A function used without an entry fails the desktop link: add it to the lists in
// MediaFunctions.inc.

#include <string>

namespace Engine::MediaLibraries {

struct ImageTable;
struct FontTable;

// The tables, the library loaded at the first call.
[[nodiscard]] const ImageTable& Image();
[[nodiscard]] const FontTable& Font();

// Whether the library has been loaded in this process (nothing is loaded by asking), and why a
// load failed (empty when it did not).
[[nodiscard]] bool IsImageLoaded();
[[nodiscard]] bool IsFontLoaded();
[[nodiscard]] std::string LoadError();

}  // namespace Engine::MediaLibraries
