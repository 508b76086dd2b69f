# Each wrong command line must end with exit code 2 and say what was wrong on standard error.
foreach(case "--no-such-option;unknown option" "no-such-command;unknown command" "--data-dir;missing value")
    list(GET case 0 argument)
    list(GET case 1 expected)
    execute_process(COMMAND ${PELMAR} ${argument} RESULT_VARIABLE code ERROR_VARIABLE err
        OUTPUT_QUIET)
    if(NOT code EQUAL 2)
        message(FATAL_ERROR "pelmar ${argument}: exit code ${code}, expected 2")
    endif()
    string(TOLOWER "${err}" err_lower)
    if(NOT err_lower MATCHES "${expected}")
        message(FATAL_ERROR "pelmar ${argument}: '${err}' does not say '${expected}'")
    endif()
endforeach()
