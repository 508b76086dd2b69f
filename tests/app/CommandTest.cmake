# What the command-line test scripts share: a fresh folder under WORK (the data directory is
# WORK/data), running the program as the user runs it, and checks on what it printed.
# A script that sets PELMAR_ARGS before calling pelmar() has them put before every command.
file(REMOVE_RECURSE "${WORK}")
set(dir "${WORK}/data")

# Runs the program with the arguments; fails unless it ends with `expected_code`. Leaves what it
# printed in `out` and `err`.
function(pelmar expected_code)
    execute_process(COMMAND ${PELMAR} ${PELMAR_ARGS} ${ARGN} RESULT_VARIABLE code
        OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL expected_code)
        message(FATAL_ERROR "pelmar ${ARGN}: exit code ${code}, expected ${expected_code}: ${out} ${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal text expected what)
    if(NOT text STREQUAL expected)
        message(FATAL_ERROR "${what}: '${text}', expected '${expected}'")
    endif()
endfunction()

function(expect_match text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: '${text}' does not match '${pattern}'")
    endif()
endfunction()
