# The built game played headless by its scripted player from an empty data folder:
#   scrubin --headless --autoplay --levels LEVELS --data-dir DATA_DIR
# must exit 0 and print exactly one "level N completed" line for each N = 1..LEVELS, in order.
#
#   cmake -DSCRUBIN=path/to/scrubin -DLEVELS=40 -DDATA_DIR=folder -P CampaignRun.cmake
#
# DATA_DIR is emptied before the run and removed after it.
foreach(var SCRUBIN LEVELS DATA_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CampaignRun.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT LEVELS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "CampaignRun.cmake: LEVELS must be a count of 1 or more, not '${LEVELS}'")
endif()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${SCRUBIN}" --headless --autoplay --levels ${LEVELS} --data-dir "${DATA_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(REMOVE_RECURSE "${DATA_DIR}")

# One list entry per line of standard output (a ';' would split a line, so it goes first).
string(REPLACE ";" "," lines "${out}")
string(REPLACE "\n" ";" lines "${lines}")
set(problems "")
set(expected 1)
foreach(line IN LISTS lines)
  if(line MATCHES "^level ([0-9]+) completed")
    if(NOT CMAKE_MATCH_1 EQUAL expected)
      string(APPEND problems "  expected 'level ${expected} completed', got '${line}'\n")
    endif()
    math(EXPR expected "${CMAKE_MATCH_1} + 1")
  endif()
endforeach()
math(EXPR completed "${expected} - 1")
if(NOT completed EQUAL LEVELS)
  string(APPEND problems "  the last level line is for level ${completed}, not ${LEVELS}\n")
endif()
if(NOT status STREQUAL "0")
  string(APPEND problems "  exit status ${status}, not 0\n")
endif()

if(NOT problems STREQUAL "")
  include("${CMAKE_CURRENT_LIST_DIR}/TextTail.cmake")
  text_tail(tail "${out}")
  text_tail(errTail "${err}")
  message(FATAL_ERROR "The headless campaign run of ${LEVELS} levels failed:\n${problems}"
                      "--- end of standard output ---\n${tail}\n--- end of standard error ---\n${errTail}")
endif()
message(STATUS "${LEVELS} levels completed, one line each")
