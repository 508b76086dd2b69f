/*
 * Tests the zip archive layer: archives made by createArchive, and archives written entry by entry
 * through libzip, are extracted into a temporary folder under a target directory. The fixture's
 * expectRefused checks two things for bad archives: the error message names the problem, and
 * target is left empty. Two tests cover writing: the large-file test compares the output byte for
 * byte and also runs the external unzip tool, and a missing source file must produce no archive.
 * Each test gets a fresh TempDir, so archive() and target() never carry over between tests.
 */
#include "store/Archive.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

// One entry for writeZip, which stores name and data exactly as given, including names that
// extraction must refuse.
struct TestEntry {
    QByteArray name;
    QByteArray data;
    zip_uint32_t unixMode = 0; // file type and permissions; 0 leaves libzip's default
};

// Writes an archive entry by entry, as another program might, whatever the names say.
void writeZip(const QString& path, const std::vector<TestEntry>& entries) {
    // Every libzip failure here stops the helper through ASSERT, so a test never goes on with a
    // half-written archive.
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const TestEntry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.constData(), source, 0);
        ASSERT_GE(index, 0) << zip_strerror(zip);
        // Stored, so that a test can find and damage an entry's bytes.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        // The mode is shifted into the high 16 bits of the external attributes, which is where
        // Unix zip readers look for the file type and permissions.
        if (entry.unixMode != 0) {
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             entry.unixMode << 16);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Returns a flat listing of names only, hidden entries included, so any stray file or leftover
// work folder makes the list non-empty.
QStringList folderContents(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class ArchiveTest : public ::testing::Test {
protected:
    QString archive() const { return dir.filePath(QStringLiteral("test.zip")); }
    // Where archives are extracted; it must stay empty when an archive is refused.
    QString target() const { return dir.filePath(QStringLiteral("target")); }
    // Each test starts with an empty target folder under its own TempDir.
    void SetUp() override { QDir().mkpath(target()); }

    void expectRefused(const std::string& phrase) {
        try {
            extractArchive(archive(), target());
            ADD_FAILURE() << "the archive was extracted";
        } catch (const ArchiveError& error) {
            EXPECT_NE(error.message().toStdString().find(phrase), std::string::npos)
                << error.message().toStdString();
        }
        // A refusal has to come before anything is written, so a partly extracted folder fails
        // this check just as a successful extraction would.
        EXPECT_EQ(folderContents(target()), QStringList()) << "something was left behind";
    }

    TempDir dir;
};

TEST_F(ArchiveTest, FilesComeBackUnderTheirNamesInATemporaryFolderThatGoesAway) {
    const QString source = dir.mkdir(QStringLiteral("source"));
    const QByteArray big(300000, 'x');
    writeFile(source + QStringLiteral("/pelmar.db"), big);
    writeFile(source + QStringLiteral("/Reports/Übersicht ω.txt"), "Grüße\n");
    createArchive(archive(), source,
                  {QStringLiteral("pelmar.db"), QStringLiteral("Reports/Übersicht ω.txt")});
    EXPECT_NO_THROW(testArchive(archive()));

    QString folder;
    {
        // The block scope ends the ExtractedArchive's life before the check below, which expects
        // its folder to be gone.
        const ExtractedArchive extracted = extractArchive(archive(), target());
        folder = extracted.folder();
        // The extraction folder is a direct child of target, not target itself.
        EXPECT_EQ(QFileInfo(folder).dir().absolutePath(), QDir(target()).absolutePath());
        EXPECT_EQ(extracted.files(), QStringList({QStringLiteral("pelmar.db"),
                                                  QStringLiteral("Reports/Übersicht ω.txt")}));
        EXPECT_EQ(readFile(extracted.filePath(QStringLiteral("pelmar.db"))), big);
        EXPECT_EQ(readFile(extracted.filePath(QStringLiteral("Reports/Übersicht ω.txt"))),
                  QByteArray("Grüße\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Large files are deflated in pieces on several threads and joined into one stream: the pieces'
// seams, a file ending exactly on a seam and an empty file must all come back byte for byte, to
// this program's reader and to another one.
TEST_F(ArchiveTest, FilesDeflatedInPiecesComeBackWhole) {
    // seam.db is exactly two of these lengths long, and mixed.db grows until it reaches three and
    // a half, so it crosses several boundaries of this size.
    const qint64 piece = qint64(1) << 20;
    QByteArray mixed;
    for (int i = 0; mixed.size() < 3 * piece + piece / 2; ++i) // text that repeats across seams
        mixed += QByteArray::number(i % 977) + " Mary Ann Smith, born 1842, Yorkshire; ";
    const struct {
        const char* name;
        QByteArray data;
    } files[] = {{"empty.db", {}}, {"seam.db", QByteArray(2 * piece, 'x')}, {"mixed.db", mixed}};
    const QString source = dir.mkdir(QStringLiteral("pieces"));
    QStringList names;
    for (const auto& file : files) {
        writeFile(source + QLatin1Char('/') + QLatin1String(file.name), file.data);
        names << QLatin1String(file.name);
    }
    createArchive(archive(), source, names);

    const ExtractedArchive extracted = extractArchive(archive(), target());
    for (const auto& file : files)
        EXPECT_EQ(readFile(extracted.filePath(QLatin1String(file.name))), file.data) << file.name;
    // A stored copy could not be smaller than mixed.db alone, so an archive under a quarter of its
    // size shows that compression took place.
    EXPECT_LT(QFileInfo(archive()).size(), mixed.size() / 4) << "not deflated";
    QProcess unzip;
    // unzip -tq checks every entry's CRC with a separate implementation; this needs unzip on the
    // PATH and fails if it takes longer than 60 seconds.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()});
    ASSERT_TRUE(unzip.waitForFinished(60000)) << "unzip did not run";
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(ArchiveTest, CreatingFromAMissingFileNamesItAndWritesNoArchive) {
    try {
        createArchive(archive(), dir.path(), {QStringLiteral("absent.db")});
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        // The message must name the missing file, not just report a failure.
        EXPECT_TRUE(error.message().contains(QStringLiteral("absent.db"))) << error.what();
    }
    // No partial archive may be left at the destination path.
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

struct HostileArchive {
    const char* what;
    std::vector<TestEntry> entries;
    std::string phrase;
};

TEST_F(ArchiveTest, EntriesThatWouldLandOutsideTheFolderAreRefusedBeforeAnythingIsWritten) {
    // The cases cover absolute paths in Unix and Windows forms, parent references with either
    // separator, non-regular entry types, and name clashes. The clash cases show that "./a.txt"
    // and "a.txt" count as the same name, and that a trailing slash marks a folder.
    const HostileArchive cases[] = {
        {"absolute path", {{"good.txt", "a"}, {"/tmp/evil.txt", "b"}}, "is an absolute path"},
        {"drive letter", {{"C:\\evil.txt", "b"}}, "is an absolute path"},
        {"backslash root", {{"\\evil.txt", "b"}}, "is an absolute path"},
        {"parent folder", {{"good.txt", "a"}, {"../evil.txt", "b"}}, "\"..\""},
        {"parent inside", {{"a/../../evil.txt", "b"}}, "\"..\""},
        {"parent with backslashes", {{"a\\..\\..\\evil.txt", "b"}}, "\"..\""},
        {"symbolic link", {{"link", "/etc/passwd", 0120777}}, "symbolic link"},
        {"device", {{"dev", "", 0020666}}, "neither a file nor a folder"},
        {"no name", {{"./", ""}}, "has no name"},
        {"one file twice", {{"a.txt", "1"}, {"./a.txt", "2"}}, "\"a.txt\" more than once"},
        {"a file inside a file", {{"a", "1"}, {"a/b.txt", "2"}}, "\"a\" both as a file and"},
        {"a file over a folder", {{"a/b.txt", "1"}, {"a", "2"}}, "\"a\" both as a file and"},
        {"a folder over a file", {{"a", "1"}, {"a/", ""}}, "\"a\" both as a file and"},
    };
    for (const HostileArchive& c : cases) {
        SCOPED_TRACE(c.what);
        // ZIP_TRUNCATE in writeZip replaces the previous case's archive, so each case is judged on
        // its own entries.
        writeZip(archive(), c.entries);
        expectRefused(c.phrase);
    }
    // Escapes one level up would land in target, which expectRefused already checks; this checks
    // the level above that.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil.txt"))));
}

TEST_F(ArchiveTest, ExpandedSizeAndEntryCountLimitsNameTheFigures) {
    // Two 600-byte entries expand to 1200 bytes, over the 1000-byte limit, while the 10-entry
    // limit is not reached.
    writeZip(archive(), {{"a", QByteArray(600, '0')}, {"b", QByteArray(600, '0')}});
    try {
        extractArchive(archive(), target(), {10, 1000});
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("expands to more than")))
            << error.what();
    }
    // Three entries against a limit of 2 trip the count check; the message must state both
    // figures.
    writeZip(archive(), {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    try {
        extractArchive(archive(), target(), {2, 1000});
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("holds 3 entries; at most 2")))
            << error.what();
    }
    EXPECT_EQ(folderContents(target()), QStringList());
    // Three 1-byte entries meet both limits of 3 exactly and are extracted, so reaching a limit is
    // allowed.
    EXPECT_EQ(extractArchive(archive(), target(), {3, 3}).files().size(), 3);
}

TEST_F(ArchiveTest, MissingNonZipAndDamagedArchivesGiveClearErrors) {
    // The fresh TempDir holds no test.zip yet, so this case covers a missing archive.
    expectRefused("does not exist");

    writeFile(archive(), "These are my notes, not an archive.\n");
    expectRefused("is not a zip archive or is damaged");

    // A stored entry whose data no longer matches its checksum.
    const QByteArray text = "The parish register of Nether Stowey, 1818.";
    // The entry is stored, so its text appears verbatim in the file and can be found and altered
    // below.
    writeZip(archive(), {{"register.txt", text}});
    QByteArray bytes = readFile(archive());
    const qsizetype at = bytes.indexOf("Nether");
    // The data follows the entry's local header, so a real match is always past offset 0.
    ASSERT_GT(at, 0);
    // Changing one byte keeps every header valid, and only the CRC check can notice it.
    bytes[at] = 'X';
    writeFile(archive(), bytes);
    expectRefused("is damaged");
    EXPECT_THROW(testArchive(archive()), ArchiveError);

    // Cut short: the central directory is gone.
    writeFile(archive(), readFile(archive()).left(40));
    expectRefused("is not a zip archive or is damaged");
}

} // namespace
