# text_tail(VAR TEXT): VAR = the last 4000 characters of TEXT (all of it when shorter), for the
# failure messages of the scripts that run the built game: the end of a run says where it stopped.
function(text_tail var text)
  string(LENGTH "${text}" length)
  if(length GREATER 4000)
    math(EXPR from "${length} - 4000")
    string(SUBSTRING "${text}" ${from} -1 text)
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
