# Included right after project() in the web build (see Toolchain.cmake). Once the whole tree is
# configured, turns `scrubin` into the page: scrubin.html (our shell in web/), scrubin.js,
# scrubin.wasm and scrubin.data (assets/ mounted at /assets, plus the default fonts cut down to
# the characters the game shows), then finishes them into site/, the folder a static host serves
# (see finish-page.py: content-stamped names, icons, manifest, service worker, compressed copies).
set(SCRUBIN_TESTS OFF CACHE BOOL "" FORCE)
# The page is downloaded on every first visit, often over a phone's network: its release build is
# optimised for size, compiling and linking (the game's frame work is a small share of a frame
# either way). Set here, after the platform file has put in its -O3.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

function(_scrubin_web_finish)
  if(NOT TARGET scrubin)
    message(WARNING "web build: no scrubin target to turn into a page")
    return()
  endif()
  set(src "${PROJECT_SOURCE_DIR}")
  set(web "${src}/web")
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(options
    # The link's own optimiser shrinks hardest (a fifth less code than -Os).
    "-Oz"
    "--shell-file=${web}/shell.html" "-sMINIFY_HTML=0"
    "--pre-js=${web}/pre.js"
    "-sALLOW_MEMORY_GROWTH=1"
    # Only what a browser's page needs (no Node.js or worker start-up code).
    "-sENVIRONMENT=web"
    "-lidbfs.js"
    "-sEXPORTED_RUNTIME_METHODS=ccall"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SCRUBIN_WEB_DIR}/library-funcs.json")
  set(depends "${web}/shell.html" "${web}/pre.js" "${SCRUBIN_WEB_DIR}/library-funcs.json")
  if(IS_DIRECTORY "${src}/assets")
    list(APPEND options "--preload-file=${src}/assets@/assets")
    file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS "${src}/assets/*")
    list(APPEND depends ${assetFiles})
  endif()
  # The fonts are nearly all of the data file; the page keeps only the glyphs of the characters
  # the game shows (its authored texts and printable ASCII), under the path the game opens.
  find_program(SCRUBIN_PYFTSUBSET pyftsubset)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(fontDir "${CMAKE_BINARY_DIR}/web-fonts")
  set(fontText "${fontDir}/characters.txt")
  set(fontOutputs "")
  if(SCRUBIN_PYFTSUBSET)
    file(MAKE_DIRECTORY "${fontDir}")
    add_custom_command(OUTPUT "${fontText}"
      COMMAND Python3::Interpreter "${SCRUBIN_WEB_DIR}/font-text.py" "${fontText}" "${src}/assets"
      DEPENDS "${SCRUBIN_WEB_DIR}/font-text.py" ${assetFiles}
      COMMENT "Collecting the characters the game shows")
  else()
    message(WARNING "web build: pyftsubset (Debian's fonttools) is missing; the page carries the whole fonts")
  endif()
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${fonts}/${face}")
      continue()
    endif()
    if(SCRUBIN_PYFTSUBSET)
      add_custom_command(OUTPUT "${fontDir}/${face}"
        COMMAND "${SCRUBIN_PYFTSUBSET}" "${fonts}/${face}" "--text-file=${fontText}" "--output-file=${fontDir}/${face}"
                "--layout-features=*" "--no-hinting" "--notdef-outline"
        DEPENDS "${fonts}/${face}" "${fontText}"
        COMMENT "Keeping the glyphs the game shows of ${face}")
      list(APPEND options "--preload-file=${fontDir}/${face}@${fonts}/${face}")
      list(APPEND depends "${fontDir}/${face}")
      list(APPEND fontOutputs "${fontDir}/${face}")
    else()
      list(APPEND options "--preload-file=${fonts}/${face}@${fonts}/${face}")
      list(APPEND depends "${fonts}/${face}")
    endif()
  endforeach()
  if(fontOutputs)
    add_custom_target(scrubin_web_fonts DEPENDS ${fontOutputs})
    add_dependencies(scrubin scrubin_web_fonts)
  endif()
  target_link_options(scrubin PRIVATE ${options})
  list(JOIN depends ";" dependList)
  set_target_properties(scrubin PROPERTIES SUFFIX ".html" LINK_DEPENDS "${dependList}")
  # After each link the page is finished into site/.
  set(finished "${CMAKE_BINARY_DIR}/web-page.finished")
  add_custom_command(OUTPUT "${finished}"
    COMMAND Python3::Interpreter "${SCRUBIN_WEB_DIR}/finish-page.py" "$<TARGET_FILE_DIR:scrubin>" scrubin "${src}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${finished}"
    DEPENDS scrubin "${SCRUBIN_WEB_DIR}/finish-page.py" "${web}/sw.js" "${src}/assets/art/icon/scrubin.svg"
    COMMENT "Finishing the page into site/")
  add_custom_target(scrubin_web_page ALL DEPENDS "${finished}")
endfunction()

cmake_language(DEFER CALL _scrubin_web_finish)
