# nlohmann-json for the web build, header-only from /usr/include/nlohmann.
include("${CMAKE_CURRENT_LIST_DIR}/../../HeaderOnly.cmake")
scrubin_web_header_only(nlohmann_json::nlohmann_json nlohmann)
