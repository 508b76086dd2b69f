# Writes the man page OUTPUT from the program's own --help text, so the two never differ:
# cmake -DPELMAR=program -DVERSION=x.y.z -DOUTPUT=pelmar.1 -P manpage.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PELMAR}" --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${PELMAR} --help failed: ${failed}")
endif()

# roff reads a backslash as an escape and a hyphen as a hyphen, not a minus sign.
function(roff text result)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(section "")
set(description "")
set(options "")
set(commands "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Usage:" OR line STREQUAL "")
        continue()
    elseif(line STREQUAL "Options:")
        set(section options)
    elseif(line STREQUAL "Commands:")
        set(section commands)
    elseif(section STREQUAL "")
        roff("${line}" text)
        string(APPEND description "${text}\n")
    elseif(section STREQUAL "options" AND line MATCHES "^  (-[^ ].*[^ ])  +(.*)$")
        roff("${CMAKE_MATCH_1}" name)
        roff("${CMAKE_MATCH_2}" text)
        string(APPEND options ".TP\n.B ${name}\n${text}\n")
    elseif(section STREQUAL "commands" AND line MATCHES "^      (.*)$")
        roff("${CMAKE_MATCH_1}" text)
        string(APPEND commands "${text}\n")
    elseif(section STREQUAL "commands" AND line MATCHES "^  ([^ ]+)(.*)$")
        roff("${CMAKE_MATCH_1}" name)
        roff("${CMAKE_MATCH_2}" usage)
        string(APPEND commands ".TP\n.BI \"${name}\" \"${usage}\"\n")
    else()
        roff("${line}" text)
        string(STRIP "${text}" text)
        string(APPEND ${section} "${text}\n")
    endif()
endforeach()

file(WRITE "${OUTPUT}" ".TH PELMAR 1 \"\" \"Pelmar ${VERSION}\" \"User Commands\"
.SH NAME
pelmar \\- research notebooks for genealogists
.SH SYNOPSIS
.B pelmar
[\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR] [\\fICOMMAND\\fR ...]
.SH DESCRIPTION
${description}.SH OPTIONS
${options}.SH COMMANDS
Commands print to standard output and report errors on standard error. The exit code is 0 on
success, 1 on failure and 2 for wrong usage.
${commands}.SH FILES
.TP
.I pelmar.ini
The stored data directory and the settings of automatic backups: beside the program when
its folder can be written, else in the user's configuration folder.
.TP
.I share/pelmar
The sample Notebook, report templates and the user guide (\\fIHTML/help.html\\fR).
")
