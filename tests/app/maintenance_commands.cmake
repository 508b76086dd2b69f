# The backup, restore and repair commands, run as a scheduled task runs them, on a fresh folder
# under WORK.
include("${CMAKE_CURRENT_LIST_DIR}/CommandTest.cmake")
set(PELMAR_ARGS --data-dir "${dir}")
set(archive "${WORK}/nightly.zip")

# Nothing to back up before the database exists, and no archive is left.
pelmar(1 backup "${archive}")
expect_match("${err}" "nothing to back up" "backup of an empty folder")
if(EXISTS "${archive}")
    message(FATAL_ERROR "a failed backup left ${archive}")
endif()

pelmar(0 create-notebook "Parish")
pelmar(0 backup "${archive}")
expect_equal("${out}" "Archive ${archive} created and verified.\n" "backup")

# The window's lock does not stop a backup: the snapshot is consistent.
execute_process(COMMAND flock "${dir}/pelmar.lck" ${PELMAR} ${PELMAR_ARGS} backup "${WORK}/busy.zip"
    RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS "${WORK}/busy.zip")
    message(FATAL_ERROR "backup beside a running Pelmar: exit code ${code}: ${err}")
endif()

pelmar(1 backup "${WORK}/no such folder/nightly.zip")
expect_match("${err}" "cannot write in the folder" "backup into a missing folder")

pelmar(0 delete-notebook "Parish")
pelmar(0 restore "${archive}")
expect_equal("${out}" "Archive ${archive} restored into ${dir}.\n" "restore")
pelmar(0 notebooks)
expect_match("${out}" "^[0-9]+\tParish\t" "the restored Notebook")

# Refused while another Pelmar holds the data directory, or for a file that is no backup; the
# data stays as it was either way.
pelmar(0 delete-notebook "Parish")
execute_process(COMMAND flock "${dir}/pelmar.lck" ${PELMAR} ${PELMAR_ARGS} restore "${archive}"
    RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 1)
    message(FATAL_ERROR "restore beside a running Pelmar: exit code ${code}")
endif()
expect_match("${err}" "in use by another Pelmar" "restore beside a running Pelmar")
file(WRITE "${WORK}/notes.zip" "These are my notes, not an archive.\n")
pelmar(1 restore "${WORK}/notes.zip")
expect_match("${err}" "not a zip archive" "restore of a file that is not a zip")
pelmar(0 notebooks)
expect_equal("${out}" "" "the data after refused restores")

pelmar(0 repair)
expect_match("${out}" "^Checked the tables and rebuilt their indexes: pelmar, pelcor, .*pelsys\\.\n$" "repair")

pelmar(2 backup)
expect_match("${err}" "needs one FILE.zip" "backup without a file")
pelmar(2 restore a.zip b.zip)
expect_match("${err}" "needs one FILE.zip" "restore with two files")
pelmar(2 repair now)
expect_match("${err}" "takes no arguments" "repair with an argument")
