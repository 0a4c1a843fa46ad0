# Shared build settings and helpers for the Scrub In tree.

set(SCRUBIN_WARNINGS -Wall -Wextra -Wshadow -Wpedantic)

add_library(scrubin_options INTERFACE)
target_compile_options(scrubin_options INTERFACE ${SCRUBIN_WARNINGS})
# CI (CI=true in the environment, as .ci/run sets it) fails on any warning; a user's build only
# shows them, so a newer compiler's new warning never stops someone from building the game. The
# web build is left out: its libc++ has only the experimental coroutines, which its clang calls
# deprecated at every co_await.
if("$ENV{CI}" STREQUAL "true" AND NOT EMSCRIPTEN)
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(SCRUBIN_WERROR "Treat compiler warnings as errors" ${werror_default})
if(SCRUBIN_WERROR)
  target_compile_options(scrubin_options INTERFACE -Werror)
endif()
target_include_directories(scrubin_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(scrubin_options INTERFACE GLM_FORCE_XYZW_ONLY SCRUBIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Development builds (Debug by default) keep saves readable; release builds scramble them.
if(NOT DEFINED SCRUBIN_DEV_BUILD)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(SCRUBIN_DEV_BUILD ON)
  else()
    set(SCRUBIN_DEV_BUILD OFF)
  endif()
endif()
option(SCRUBIN_DEV_BUILD "Development build: plain saves, extra logging" ${SCRUBIN_DEV_BUILD})
if(SCRUBIN_DEV_BUILD)
  target_compile_definitions(scrubin_options INTERFACE SCRUBIN_DEV_BUILD=1)
endif()
if(SCRUBIN_SANITIZE)
  # float-cast-overflow is not part of "undefined": without it a float too large for its integer
  # converts silently.
  target_compile_options(scrubin_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(scrubin_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

# LLVM's linker where the toolchain has it: the tree links some fifty executables (the tests), and
# with their debug info the default linker spends several CPU-minutes on them. The web toolchain
# brings its own linker.
if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" SCRUBIN_HAVE_LLD)
  if(SCRUBIN_HAVE_LLD)
    target_link_options(scrubin_options INTERFACE -fuse-ld=lld)
  endif()
endif()

# One-shot builds (CI) compile each target's files in batches: one translation unit per batch
# parses the standard library, GLM, nlohmann-json and GoogleTest once instead of once per file,
# which takes about a third of the CPU. Off for day-to-day work, where a change rebuilds only its
# own file and compile_commands.json names every file. A batched file is not the main file, so
# GCC would flag every coroutine frame in an anonymous namespace as a header's subobject linkage;
# the per-file builds keep that warning.
option(SCRUBIN_UNITY_BUILD "Compile each target's files in batches (for one-shot builds such as CI)" OFF)
if(SCRUBIN_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(scrubin_options INTERFACE -Wno-subobject-linkage)
  endif()
endif()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt, so a new
# module needs no edit of its parent.
function(scrubin_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# scrubin_module(NAME <target> DEPS <targets...> [PRIVATE <targets...>]): a static library of every
# .cpp in the folder. DEPS are what its headers need (users see them too); PRIVATE ones only its
# .cpp files use (SDL behind a backend): their include folders stay out of the users' reach.
function(scrubin_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only (or not written yet): an interface library keeps the tree configurable.
    add_library(${M_NAME} INTERFACE)
    target_link_libraries(${M_NAME} INTERFACE scrubin_options ${M_DEPS})
    set_property(GLOBAL APPEND PROPERTY SCRUBIN_MODULES ${M_NAME})
    return()
  endif()
  add_library(${M_NAME} STATIC ${sources})
  target_link_libraries(${M_NAME} PUBLIC scrubin_options ${M_DEPS})
  if(M_PRIVATE)
    target_link_libraries(${M_NAME} PRIVATE ${M_PRIVATE})
  endif()
  set_property(GLOBAL APPEND PROPERTY SCRUBIN_MODULES ${M_NAME})
endfunction()

# scrubin_test(NAME <exe> DEPS <targets...>): a GoogleTest executable of every .cpp in the folder,
# registered with CTest (tests run from the source tree so assets/ resolve).
function(scrubin_test)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE scrubin_test_common ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=dummy ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy)
endfunction()
