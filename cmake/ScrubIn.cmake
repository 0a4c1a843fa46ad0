# Shared build settings and helpers for the Scrub In tree.

set(SCRUBIN_WARNINGS -Wall -Wextra -Wshadow -Wpedantic)

add_library(scrubin_options INTERFACE)
target_compile_options(scrubin_options INTERFACE ${SCRUBIN_WARNINGS})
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
