# Cross-compiles Scrub In to WebAssembly with Debian's emscripten, against the SDL libraries that
# scripts/install-web-deps builds into build/web-deps/prefix. Header-only libraries (GLM,
# nlohmann-json, fmt) come from the Debian -dev packages through packages/ beside this file.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(SCRUBIN_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")
get_filename_component(_scrubinRoot "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
if(DEFINED ENV{SCRUBIN_WEB_DEPS})
  set(SCRUBIN_WEB_DEPS "$ENV{SCRUBIN_WEB_DEPS}")
else()
  set(SCRUBIN_WEB_DEPS "${_scrubinRoot}/build/web-deps")
endif()
set(SCRUBIN_WEB_PREFIX "${SCRUBIN_WEB_DEPS}/prefix")
if(NOT EXISTS "${SCRUBIN_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The wasm libraries are missing in ${SCRUBIN_WEB_PREFIX}: run scripts/install-web-deps")
endif()

# Libraries and pkg-config files come from the wasm prefix only, never from the host.
list(APPEND CMAKE_FIND_ROOT_PATH "${SCRUBIN_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${SCRUBIN_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(glm_DIR "${SCRUBIN_WEB_DIR}/packages/glm" CACHE PATH "" FORCE)
set(nlohmann_json_DIR "${SCRUBIN_WEB_DIR}/packages/nlohmann_json" CACHE PATH "" FORCE)
set(fmt_DIR "${SCRUBIN_WEB_DIR}/packages/fmt" CACHE PATH "" FORCE)

# Exceptions are part of the engine's contract (task errors, loader errors); both sides must agree.
# Tail calls: clang 14 compiles the tasks' symmetric transfer between coroutines to guaranteed
# tail calls, which wasm has only with the tail-call feature (Chrome 112, Firefox 121, Safari 18.2).
# The toolchain's libc++ has only the experimental coroutine header, which engine/tasks wraps; its
# deprecation note at every co_await (dozens a build) says nothing this code can act on.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mtail-call")

# After project(): adds the page, the data file and the browser runtime's settings to `scrubin`.
set(CMAKE_PROJECT_ScrubIn_INCLUDE "${SCRUBIN_WEB_DIR}/WebProject.cmake")
