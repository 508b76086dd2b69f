# familyfile-persons: wrong usage, a missing file, and a file it cannot read, which it reports
# and leaves as it was (same bytes, same modification time).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_pelmar expected_code)
    execute_process(COMMAND ${PELMAR} --data-dir ${WORK}/data familyfile-persons ${ARGN}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL ${expected_code})
        message(FATAL_ERROR "familyfile-persons ${ARGN}: exit code ${code}, expected "
            "${expected_code}; said '${err}'")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

run_pelmar(2)
if(NOT err MATCHES "needs one FILE")
    message(FATAL_ERROR "no FILE: '${err}'")
endif()

run_pelmar(1 ${WORK}/missing.fdb)
if(NOT err MATCHES "There is no family file")
    message(FATAL_ERROR "missing file: '${err}'")
endif()

set(family ${WORK}/family.fdb)
file(WRITE ${family} "This is not a family file.\n")
file(SHA256 ${family} before_hash)
file(TIMESTAMP ${family} before_time "%Y-%m-%dT%H:%M:%S")
run_pelmar(1 ${family})
if(err STREQUAL "" OR NOT out STREQUAL "")
    message(FATAL_ERROR "unreadable file: printed '${out}', said '${err}'")
endif()
file(SHA256 ${family} after_hash)
file(TIMESTAMP ${family} after_time "%Y-%m-%dT%H:%M:%S")
if(NOT before_hash STREQUAL after_hash OR NOT before_time STREQUAL after_time)
    message(FATAL_ERROR "the family file was changed")
endif()

# A folder is read as a Relatively Yours 3 family folder: one without its tables is reported,
# and nothing is written into it.
set(folder ${WORK}/ry3)
file(MAKE_DIRECTORY ${folder})
run_pelmar(1 ${folder})
if(NOT err MATCHES "NAME" OR NOT out STREQUAL "")
    message(FATAL_ERROR "folder without tables: printed '${out}', said '${err}'")
endif()
file(GLOB written ${folder}/*)
if(written)
    message(FATAL_ERROR "files were written into the family folder: ${written}")
endif()
