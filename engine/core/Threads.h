#pragma once
// Whether this build can start threads of its own: every build but the browser's without
// pthreads. Modules that hand work to a thread of theirs (compute workers, the sound device's
// opening, pictures decoded ahead) do it inline, or not at all, where it is false.

namespace Engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool BUILD_HAS_THREADS = false;
#else
inline constexpr bool BUILD_HAS_THREADS = true;
#endif

}  // namespace Engine
