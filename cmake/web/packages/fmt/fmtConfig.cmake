# {fmt} for the web build: the Debian library is compiled for the host, so the headers are used
# in header-only mode.
include("${CMAKE_CURRENT_LIST_DIR}/../../HeaderOnly.cmake")
scrubin_web_header_only(fmt::fmt fmt)
set_property(TARGET fmt::fmt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
if(NOT TARGET fmt::fmt-header-only)
  add_library(fmt::fmt-header-only ALIAS fmt::fmt)
endif()
