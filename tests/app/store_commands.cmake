# The init and info commands, run as the user runs them, on a fresh folder under WORK.
include("${CMAKE_CURRENT_LIST_DIR}/CommandTest.cmake")

# A directory without a database has no tables, and looking creates nothing.
pelmar(0 --data-dir "${dir}" info)
if(NOT out STREQUAL "" OR EXISTS "${dir}/pelmar.db")
    message(FATAL_ERROR "info on an empty directory printed '${out}' or created the database")
endif()

pelmar(0 --data-dir "${dir}" init)
if(NOT out STREQUAL "")
    message(FATAL_ERROR "init printed '${out}'")
endif()
pelmar(0 --data-dir "${dir}" info)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 23)
    message(FATAL_ERROR "info printed ${count} lines, expected 23: ${out}")
endif()
list(GET lines 0 first)
list(GET lines 11 pelloc)
list(GET lines 22 last)
expect_match("${first}" "^pelmar\tNotebook\t3\\.5\t0\n$" "first table")
expect_match("${pelloc}" "^pelloc\tLocation Master\t4\\.4\t0\n$" "location table")
expect_match("${last}" "^pelsys\tSystem Configuration\t3\\.5\t0\n$" "last table")

# A second init changes nothing.
file(COPY_FILE "${dir}/pelmar.db" "${WORK}/first.db")
pelmar(0 --data-dir "${dir}" init)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${dir}/pelmar.db" "${WORK}/first.db"
    RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "a second init changed the database file")
endif()

pelmar(2 --data-dir "${dir}" info extra)
expect_match("${err}" "takes no arguments" "info with an argument")

# A second Pelmar on the same directory is turned away before it touches anything.
set(busy "${WORK}/busy")
file(MAKE_DIRECTORY "${busy}")
execute_process(COMMAND flock "${busy}/pelmar.lck" ${PELMAR} --data-dir "${busy}" init
    RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR EXISTS "${busy}/pelmar.db")
    message(FATAL_ERROR "init on a locked directory: exit code ${code}, database created?")
endif()
expect_match("${err}" "in use by another Pelmar" "locked directory")

# A file that is not a database is named in the message and left as it was.
set(bad "${WORK}/bad")
file(WRITE "${bad}/pelmar.db" "These are my notes, not a database.\n")
foreach(command init info)
    pelmar(1 --data-dir "${bad}" ${command})
    expect_match("${err}" "pelmar\\.db is damaged or is not a Pelmar database" "${command} on a bad file")
endforeach()
file(READ "${bad}/pelmar.db" kept)
if(NOT kept STREQUAL "These are my notes, not a database.\n")
    message(FATAL_ERROR "the bad database file was changed")
endif()
