# A recorded campaign replayed by the built game: the same input must end in the same save and the
# same analytics trace, byte for byte, as the run it was recorded from. The recording fixes the
# pointer input, not the scripted player, so this fails exactly when a change alters how the game
# answers a player (the rules, timings or places things are touched), and not when the scripted
# player changes its own way of playing.
#
#   cmake -DSCRUBIN=path/to/scrubin -DREPLAY_DIR=tests/app/replay -DWORK_DIR=folder -P CampaignReplay.cmake
#
# REPLAY_DIR holds campaign-seed1.rec.tar.xz (the input of all 80 levels, recorded with
# `scrubin --headless --autoplay --levels 80 --seed 1 --record campaign-seed1.rec --data-dir D` from
# an empty D) and the save and trace that run left: campaign-seed1.SData.json (D/Prog/SData.json)
# and campaign-seed1.analytics.jsonl (D/analytics.jsonl). After a change that is meant to alter
# play, record again with that command and replace the three files (tar -cJf packs the recording).
# WORK_DIR is emptied before the run and removed after it when the replay matched.
foreach(var SCRUBIN REPLAY_DIR WORK_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CampaignReplay.cmake needs -D${var}=...")
  endif()
endforeach()

# A release build scrambles its save (docs/save-format.md: each UTF-16 unit XORed with the default
# key's 0xFE5E, written as UTF-8); the recorded save is a development build's plain one. This
# unscrambles a file of ASCII JSON so the two compare; a plain file is left as it is.
function(plain_save path out)
  file(READ "${path}" hex HEX)
  string(SUBSTRING "${hex}" 0 2 first)
  if(first STREQUAL "7b")  # "{": plain already
    file(READ "${path}" text)
    set(${out} "${text}" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${hex}" length)
  set(text "")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 6 unit)
    string(LENGTH "${unit}" got)
    if(NOT got EQUAL 6)
      set(${out} "<not a scrambled save>" PARENT_SCOPE)
      return()
    endif()
    string(SUBSTRING "${unit}" 0 2 b0)
    string(SUBSTRING "${unit}" 2 2 b1)
    string(SUBSTRING "${unit}" 4 2 b2)
    math(EXPR code "(((0x${b0} & 0x0F) << 12) | ((0x${b1} & 0x3F) << 6) | (0x${b2} & 0x3F)) ^ 0xFE5E")
    if(code LESS 32 OR code GREATER 126)
      set(${out} "<not a scrambled save of ASCII JSON>" PARENT_SCOPE)
      return()
    endif()
    string(ASCII ${code} char)
    string(APPEND text "${char}")
    math(EXPR i "${i} + 6")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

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
  if(made STREQUAL "Prog/SData.json")
    plain_save("${WORK_DIR}/data/${made}" text)
    file(WRITE "${WORK_DIR}/plain-SData.json" "${text}")
    set(made_file "${WORK_DIR}/plain-SData.json")
  else()
    set(made_file "${WORK_DIR}/data/${made}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${made_file}" "${REPLAY_DIR}/${expected}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    file(READ "${made_file}" text LIMIT 2000)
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
