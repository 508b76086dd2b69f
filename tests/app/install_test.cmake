# Installs the build into a fresh prefix under WORK and runs the installed program: it reports
# its version and finds its own files (the sample Notebook) in the prefix's share folder.
set(PELMAR "${WORK}/prefix/bin/pelmar")
include("${CMAKE_CURRENT_LIST_DIR}/CommandTest.cmake")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix"
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(failed)
    message(FATAL_ERROR "cmake --install failed: ${out} ${err}")
endif()

set(share "${WORK}/prefix/share")
foreach(file
        bin/pelmar
        bin/pelmar-familyfile
        share/pelmar/sample.zip
        share/pelmar/HTML/help.html
        share/pelmar/HTML/gettingstarted.html
        share/pelmar/Reports/nbook_01.fr3
        share/pelmar/Reports/person_02.fr3
        share/applications/org.pelmar.Pelmar.desktop
        share/metainfo/org.pelmar.Pelmar.metainfo.xml
        share/icons/hicolor/scalable/apps/org.pelmar.Pelmar.svg
        share/icons/hicolor/16x16/apps/org.pelmar.Pelmar.png
        share/icons/hicolor/256x256/apps/org.pelmar.Pelmar.png
        share/man/man1/pelmar.1)
    if(NOT EXISTS "${WORK}/prefix/${file}")
        message(FATAL_ERROR "the installation lacks ${file}")
    endif()
endforeach()

# The desktop's own checkers accept the menu entry and the software centre's metadata, and the
# man page reads without a warning.
function(check what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(failed OR err MATCHES "warning")
        message(FATAL_ERROR "${what}: ${out} ${err}")
    endif()
endfunction()
check("desktop entry" desktop-file-validate "${share}/applications/org.pelmar.Pelmar.desktop")
check("AppStream metadata" appstreamcli validate --no-net
    "${share}/metainfo/org.pelmar.Pelmar.metainfo.xml")
check("man page" groff -man -Tutf8 -ww -z "${share}/man/man1/pelmar.1")

pelmar(0 --version)
expect_equal("${out}" "Pelmar ${VERSION}\n" "installed --version")
pelmar(0 --data-dir "${dir}" init)
pelmar(0 --data-dir "${dir}" info)
expect_match("${out}" "^pelmar\tNotebook\t" "installed info")
pelmar(0 --data-dir "${dir}" load-sample)
pelmar(0 --data-dir "${dir}" notebooks)
expect_match("${out}" "\tSample\t" "the sample Notebook loaded from share/pelmar")
pelmar(0 --data-dir "${dir}" report 1 1 --output "${WORK}/sample.pdf")
if(NOT EXISTS "${WORK}/sample.pdf")
    message(FATAL_ERROR "the installed program wrote no report from share/pelmar/Reports")
endif()
