/*
 * Tests IniFile's load, value, setValue and save cycle on real files in a temporary folder. A
 * missing file loads as empty and is created on save, and an existing file is rewritten with only
 * the changed keys touched. A folder in place of the file makes both load and save fail with an
 * error string.
 */
#include "store/IniFile.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, MissingFileReadsEmptyAndSaveCreatesIt) {
    TempDir tmp;
    IniFile ini;
    ASSERT_TRUE(ini.load(tmp.filePath(QStringLiteral("a.ini"))));
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.value(QStringLiteral("Path"), QStringLiteral("DataDir")).isEmpty());
    ini.setValue(QStringLiteral("Path"), QStringLiteral("DataDir"), QStringLiteral("/d/x"));
    ASSERT_TRUE(ini.save(tmp.filePath(QStringLiteral("a.ini"))));
    EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("a.ini"))), "[Path]\nDataDir=/d/x\n");
}

TEST(IniFile, ReplacesTheKeyAndKeepsEverythingElse) {
    TempDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.ini"));
    // CRLF line ends, a comment line, a blank line, a lower-case section name and spaces around
    // '=' all exercise the parser. The saved file comes back with plain LF endings.
    writeFile(path,
              "; kept\r\n[Other]\r\nx=1\r\n\r\n[path]\r\ndatadir = C:\\Old\r\n[Z]\r\ny=2\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("DataDir")),
              QStringLiteral("C:\\Old"));
    ini.setValue(QStringLiteral("Path"), QStringLiteral("DataDir"), QStringLiteral("/new"));
    // A key added to an existing section goes after that section's last key, ahead of the blank
    // line that precedes [path].
    ini.setValue(QStringLiteral("Other"), QStringLiteral("added"), QStringLiteral("3"));
    ASSERT_TRUE(ini.save(path));
    // The replaced key takes the spelling passed to setValue (DataDir), while the section header
    // keeps the spelling from the file ([path]).
    EXPECT_EQ(readFile(path), "; kept\n[Other]\nx=1\nadded=3\n\n[path]\nDataDir=/new\n[Z]\ny=2\n");
}

TEST(IniFile, UnreadableOrUnwritablePathReportsAnError) {
    TempDir tmp;
    // A directory with a file's name can be neither read nor written as one.
    const QString folder = tmp.mkdir(QStringLiteral("pelmar.ini"));
    IniFile ini;
    EXPECT_FALSE(ini.load(folder));
    EXPECT_FALSE(ini.errorString().isEmpty());
    ini.setValue(QStringLiteral("Path"), QStringLiteral("DataDir"), QStringLiteral("/x"));
    EXPECT_FALSE(ini.save(folder));
    EXPECT_FALSE(ini.errorString().isEmpty());
}

} // namespace
