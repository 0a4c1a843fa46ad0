# GLM for the web build, header-only from /usr/include/glm.
include("${CMAKE_CURRENT_LIST_DIR}/../../HeaderOnly.cmake")
scrubin_web_header_only(glm::glm glm)
