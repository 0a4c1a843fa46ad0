# Included right after project() in the web build (see Toolchain.cmake). Once the whole tree is
# configured, turns `scrubin` into the page: scrubin.html (our shell in web/), scrubin.js,
# scrubin.wasm and scrubin.data (assets/ mounted at /assets, plus the default fonts).
set(SCRUBIN_TESTS OFF CACHE BOOL "" FORCE)

function(_scrubin_web_finish)
  if(NOT TARGET scrubin)
    message(WARNING "web build: no scrubin target to turn into a page")
    return()
  endif()
  set(src "${PROJECT_SOURCE_DIR}")
  set(web "${src}/web")
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(options
    "--shell-file=${web}/shell.html" "-sMINIFY_HTML=0"
    "--pre-js=${web}/pre.js"
    "-sALLOW_MEMORY_GROWTH=1"
    "-lidbfs.js"
    "-sEXPORTED_RUNTIME_METHODS=ccall"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SCRUBIN_WEB_DIR}/library-funcs.json")
  set(depends "${web}/shell.html" "${web}/pre.js" "${SCRUBIN_WEB_DIR}/library-funcs.json")
  if(IS_DIRECTORY "${src}/assets")
    list(APPEND options "--preload-file=${src}/assets@/assets")
    file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS "${src}/assets/*")
    list(APPEND depends ${assetFiles})
  endif()
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(EXISTS "${fonts}/${face}")
      list(APPEND options "--preload-file=${fonts}/${face}@${fonts}/${face}")
      list(APPEND depends "${fonts}/${face}")
    endif()
  endforeach()
  target_link_options(scrubin PRIVATE ${options})
  list(JOIN depends ";" dependList)
  set_target_properties(scrubin PROPERTIES SUFFIX ".html" LINK_DEPENDS "${dependList}")
endfunction()

cmake_language(DEFER CALL _scrubin_web_finish)
