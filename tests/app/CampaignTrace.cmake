# The whole campaign played headless from an empty data folder, then its trace checked by
# scripts/check-trace: an operation start/complete pair for every operation of every level, the
# loop tutorial on level 1, each kind's tutorial window once where that kind first runs, and every
# tutorial window open at least 0.8 s.
#
#   cmake -DSCRUBIN=path/to/scrubin -DPYTHON=python3 -DCHECK=scripts/check-trace -DLEVELS=44 -DDATA_DIR=folder -P CampaignTrace.cmake
foreach(var SCRUBIN PYTHON CHECK LEVELS DATA_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CampaignTrace.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(COMMAND "${SCRUBIN}" --headless --autoplay --levels ${LEVELS} --data-dir "${DATA_DIR}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the campaign run of ${LEVELS} levels ended with status ${status}")
endif()
execute_process(
  COMMAND "${PYTHON}" "${CHECK}" "${DATA_DIR}/analytics.jsonl" --levels ${LEVELS} --tutorial Loop@1
          --first-time TweezersOperation=TweezersTutorial --first-time IncisionStaplerOperation=StaplerTutorial
          --first-time SuctionOperation=SuctionTutorial --first-time CircularMovementOperation=DefibrillatorTutorial
  RESULT_VARIABLE checked
  OUTPUT_VARIABLE report)
if(NOT checked STREQUAL "0")
  message(FATAL_ERROR "The campaign's trace is missing pairs:\n${report}")
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
message(STATUS "${report}")
