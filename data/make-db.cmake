# Builds one SQLite database from SQL files, in the order given, into a temporary file that replaces OUT
# only when every statement succeeded.
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
foreach(f IN LISTS SQL)
  execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "SQL in ${f} failed: ${err}")
  endif()
endforeach()
file(RENAME "${tmp}" "${OUT}")
