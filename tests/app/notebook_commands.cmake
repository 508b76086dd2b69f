# The Notebook commands, run as the user runs them, on a fresh folder under WORK.
include("${CMAKE_CURRENT_LIST_DIR}/CommandTest.cmake")
set(PELMAR_ARGS --data-dir "${dir}")

# Looking at a folder without a database lists nothing and creates nothing.
pelmar(0 notebooks)
expect_equal("${out}" "" "notebooks on an empty folder")
if(EXISTS "${dir}/pelmar.db")
    message(FATAL_ERROR "notebooks created the database")
endif()

# The notices of the window: on standard output when the command succeeds; a refusal is on
# standard error and ends with exit code 1.
pelmar(0 create-notebook "Trip")
expect_equal("${out}" "A new Notebook named TRIP has been created\n" "create")
expect_equal("${err}" "" "create reports no error")
pelmar(1 create-notebook "Trip")
expect_equal("${err}" "A Notebook with that name already exists!\n\nSelect OK to continue and retry using a different name.\n" "create twice")
expect_equal("${out}" "" "create twice prints no result")
pelmar(0 create-notebook "  O'Brien 100% \"Irish\" ")
expect_equal("${out}" "A new Notebook named O'BRIEN 100% \"IRISH\" has been created\n" "create with quotes")
pelmar(1 create-notebook "The Pearce family of Nether Stowey")
expect_match("${err}" "^A Notebook name can have at most 32 characters" "create a long name")
# A name that looks like a placeholder is quoted as it is.
pelmar(1 create-notebook "%1 %2 Pearce family of Nether Stowey")
expect_match("${err}" "at most 32 characters; \"%1 %2 Pearce family of Nether Stowey\" has 36\\." "create a long name with placeholders")
pelmar(1 create-notebook "   ")
expect_equal("${err}" "A Name must be entered for the Notebook\n" "create a blank name")
expect_equal("${out}" "" "create a blank name prints no result")
pelmar(2 create-notebook)
expect_match("${err}" "create-notebook needs one NAME" "create without a name")
pelmar(2 create-notebook Trip Voyage)

pelmar(0 load-sample)
expect_equal("${out}" "A new Notebook named SAMPLE has been created\n" "load-sample")
pelmar(1 load-sample)
expect_match("${err}" "^A Notebook with that name already exists!" "load-sample twice")
expect_equal("${out}" "" "load-sample twice prints no result")

pelmar(0 notebooks)
expect_match("${out}" "^[0-9]+\tO'Brien 100% \"Irish\"\t0\t0\n[0-9]+\tSample\t0\t15\n[0-9]+\tTrip\t0\t0\n$" "notebooks")

pelmar(0 delete-notebook Sample)
expect_equal("${out}" "" "delete")
pelmar(0 notebooks)
expect_match("${out}" "^[0-9]+\tO'Brien 100% \"Irish\"\t0\t0\n[0-9]+\tTrip\t0\t0\n$" "notebooks after delete")
pelmar(0 info)
expect_match("${out}" "(^|\n)pelmar\tNotebook\t3\\.5\t0\n" "Notes after delete")
expect_match("${out}" "(^|\n)pelper\tIncluded Persons\t3\\.4\t0\n" "persons after delete")

pelmar(1 delete-notebook Nowhere)
expect_match("${err}" "there is no Notebook named 'Nowhere'" "delete an unknown Notebook")
