# The table commands, run as the user runs them, on a fresh folder under WORK.
include("${CMAKE_CURRENT_LIST_DIR}/CommandTest.cmake")
set(PELMAR_ARGS --data-dir "${dir}")

# Nothing to export from a folder without a database; looking creates none.
pelmar(1 export-table sources "${WORK}/none.csv")
expect_match("${err}" "holds no Pelmar database" "export without a database")

file(WRITE "${WORK}/categories.csv" "Category,Description\r\nwills,Probate\r\nland,\"Deeds, leases\"\r\n")
pelmar(0 import-table categories "${WORK}/categories.csv")
expect_equal("${out}" "2 rows\n" "import categories")
pelmar(0 export-table categories "${WORK}/out.csv")
expect_equal("${out}" "2 rows\n" "export categories")
# Compared as bytes: file(READ) as text drops the carriage returns.
file(READ "${WORK}/out.csv" written HEX)
string(HEX "CATEGORY,DESCRIPTION,DEFINITION\r\nWILLS,Probate,\r\nLAND,\"Deeds, leases\",\r\n" expected)
expect_equal("${written}" "${expected}" "exported categories")

# Bad input: the rows before the bad one stay, the message names the row; exit code 1.
file(WRITE "${WORK}/more.csv" "CATEGORY\r\ncensus\r\nWILLS\r\n")
pelmar(1 import-table categories "${WORK}/more.csv")
expect_equal("${out}" "1 rows\n" "rows before the duplicate")
expect_match("${err}" "Row 3, column CATEGORY: The Category entered already exists" "duplicate category")
pelmar(1 import-table sources "${WORK}/missing.csv")
expect_match("${err}" "missing.csv cannot be read" "import a missing file")
pelmar(2 import-table forms "${WORK}/more.csv")
expect_match("${err}" "give a KIND" "import forms")

# convert-v3: a folder without data/pelcfg.dat is refused; a version 3 folder adds its rows once.
pelmar(1 convert-v3 "${WORK}")
expect_match("${err}" "holds no data/pelcfg.dat" "convert a folder without version 3 data")
file(WRITE "${WORK}/v3/data/pelcfg.dat" "")
file(WRITE "${WORK}/v3/data/pelcfg.csv" "key,nbName\r\n9,Old parish\r\n")
pelmar(0 convert-v3 "${WORK}/v3")
expect_match("${out}" "pelcfg\t1\n" "the converted Notebook")
pelmar(0 convert-v3 "${WORK}/v3")
expect_match("${out}" "pelcfg\t0\n" "the second conversion adds nothing")
