# A recorded campaign replayed by the built game: the same input must end in the same save and the
# same analytics trace, byte for byte, as the run it was recorded from. The recording fixes the
# pointer input, not the scripted player, so this fails exactly when a change alters how the game
# answers a player (the rules, timings or places things are touched), and not when the scripted
# player changes its own way of playing.
#
#   cmake -DSCRUBIN=path/to/scrubin -DREPLAY_DIR=tests/app/replay -DWORK_DIR=folder -P CampaignReplay.cmake
#
# REPLAY_DIR holds campaign-seed1.rec.tar.xz (the input of all 44 levels, recorded with
# `scrubin --headless --autoplay --levels 44 --seed 1 --record campaign-seed1.rec --data-dir D` from
# an empty D) and the save and trace that run left: campaign-seed1.SData.json (D/Prog/SData.json)
# and campaign-seed1.analytics.jsonl (D/analytics.jsonl). After a change that is meant to alter
# play, record again with that command and replace the three files (tar -cJf packs the recording).
# WORK_DIR is emptied before the run and removed after it when the replay matched.
foreach(var SCRUBIN REPLAY_DIR WORK_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CampaignReplay.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
file(ARCHIVE_EXTRACT INPUT "${REPLAY_DIR}/campaign-seed1.rec.tar.xz" DESTINATION "${WORK_DIR}")
execute_process(
  COMMAND "${SCRUBIN}" --replay "${WORK_DIR}/campaign-seed1.rec" --headless --data-dir "${WORK_DIR}/data"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(problems "")
if(NOT status STREQUAL "0")
  string(APPEND problems "  exit status ${status}, not 0\n")
endif()
foreach(pair "Prog/SData.json;campaign-seed1.SData.json" "analytics.jsonl;campaign-seed1.analytics.jsonl")
  list(GET pair 0 made)
  list(GET pair 1 expected)
  if(NOT EXISTS "${WORK_DIR}/data/${made}")
    string(APPEND problems "  the replay wrote no ${made}\n")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/data/${made}" "${REPLAY_DIR}/${expected}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    file(READ "${WORK_DIR}/data/${made}" text LIMIT 2000)
    string(APPEND problems "  ${made} differs from ${expected}; the replay wrote (its start):\n${text}\n")
  endif()
endforeach()

if(NOT problems STREQUAL "")
  include("${CMAKE_CURRENT_LIST_DIR}/TextTail.cmake")
  text_tail(tail "${out}")
  text_tail(errTail "${err}")
  message(FATAL_ERROR "The recorded campaign does not replay to the same end:\n${problems}"
                      "(the replay's data is kept in ${WORK_DIR}/data)\n"
                      "--- end of standard output ---\n${tail}\n--- end of standard error ---\n${errTail}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "the recorded campaign replays to the same save and analytics trace")
