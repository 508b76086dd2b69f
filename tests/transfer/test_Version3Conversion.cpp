/*
 * Checks the conversion of a version 3 folder into the current database. The fixture writes each
 * old table as a .dat file beside its .csv export, and ConvertVersion3Files reports the rows added
 * per table, status lines and any problem. The tests cover a full conversion and its step order, a
 * rerun that adds nothing, Notes already present being skipped, a folder without its configuration
 * table, and spoiled folders that must leave every counted table untouched.
 */
#include "transfer/Version3Conversion.h"

#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>

namespace {

// A version 3 folder: "data" with the shared tables and "NB3" with the Notebook's, each table
// a ".dat" file with its export beside it.
class Version3ConversionTest : public DataDirectoryFixture {
protected:
    // Writing on construction gives every test the full set of tables.
    Version3ConversionTest() { writeFolder(); }

    // pelcfg names the Notebook Parish with number 3 and has an extra Unknown column. pelcgy holds
    // census and CENSUS, which end up as one category.
    void writeFolder() {
        table("data", "pelcfg",
              "key,nbName,nbPath,fPrefix,fDelimiter,fNumber,fAutoAssign,noteCounter,Unknown\r\n"
              "3,Parish,C:\\Pelmar3\\NB3,P,-,100,1,5,x\r\n");
        table("data", "pelcgy",
              "Classification,Description\r\ncensus,Census returns\r\nCENSUS,again\r\n");
        table("data", "peladm",
              "contactid,sname,shortname,city,comment\r\n"
              "7,County Archive,CA,York,Closed Mondays\r\n");
        table("data", "peladd",
              "contactid,contactname,contactype,contactno\r\n7,Front desk,Phone,123\r\n");
        table("data", "peladr",
              "contkey,contactid,contactdata,contactref,author\r\n"
              "1,7,Tithe maps,TM/1,Smith\r\n");
        table("NB3", "pelmar",
              "Item,Classification,Subject,Details,Date,TAG\r\n"
              "1,census,Census 1851,details A,5/3/1851,True\r\n"
              "2,,Baptism,details B,,False\r\n");
        table("NB3", "pelper",
              "key,item,sname,gname,date\r\n1,1,Smith,John,5/3/1851\r\n2,2,Jones,Mary,\r\n");
        table("NB3", "pelcor", "item,type,name,todate\r\n2,OUT,Vicar,1/4/1900\r\n");
        table("NB3", "peldoc", "item,document\r\n1,Enumeration book\r\n");
        table("NB3", "pelres",
              "item,repository,checked,fileref\r\n1,County Archive,True,HO 107\r\n");
    }

    // Writes both files of a table under v3/folder, overwriting any earlier ones, which is how
    // cases below reset or spoil a table. Rows come from the .csv, while removing pelcfg.dat alone
    // is enough to make the folder lack its configuration.
    void table(const char* folder, const char* name, const QByteArray& csv) {
        const QString base = root.filePath(
            QStringLiteral("v3/%1/%2").arg(QString::fromLatin1(folder), QString::fromLatin1(name)));
        writeFile(base + QStringLiteral(".dat"), "old table engine");
        writeFile(base + QStringLiteral(".csv"), csv);
    }
    QString folder() const { return root.filePath(QStringLiteral("v3")); }
    // Only non-empty status texts are kept, so the list holds each step's announcement in order;
    // the progress number is ignored.
    ConversionResult convert() {
        return ConvertVersion3Files(dm.dBase, folder(), [this](int, const QString& status) {
            if (!status.isEmpty())
                statuses << status;
        });
    }
    // Row counts of the checked tables, compared before and after a run to show that a refused or
    // repeated conversion changes none of them.
    std::map<QString, qint64> counts() {
        std::map<QString, qint64> result;
        for (const char* name : {"pelcfg", "pelmar", "pelcgy", "peladm", "pelsrc", "pelper"})
            result[QString::fromLatin1(name)] = rowCount(QString::fromLatin1(name));
        return result;
    }

    TempDir root;
    QStringList statuses;
};

TEST_F(Version3ConversionTest, EverythingIsConvertedInTheStepsOrderAndOnlyOnce) {
    const ConversionResult result = convert();
    ASSERT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    // One configuration row, two Notes, and one category, because the two spellings of census
    // merge into one.
    EXPECT_EQ(result.added.at("pelcfg"), 1);
    EXPECT_EQ(result.added.at("pelmar"), 2);
    EXPECT_EQ(result.added.at("pelcgy"), 1);
    EXPECT_EQ(statuses,
              QStringList({"Converting : Configuration Table", "Converting : Notebook Parish",
                           "Converting : Categories", "Converting : Address Book tables",
                           "Converting : Loading Sources"}));

    EXPECT_EQ(column(QStringLiteral("SELECT NBID || '|' || NAME || '|' || PREFIX || '|' || COUNTER "
                                    "|| '|' || USER1 FROM pelcfg")),
              QStringList{"3|Parish|P|5|C:\\Pelmar3\\NB3"});
    // Categories are upper-cased, and a Note without one gets UNASSIGNED. Dates become
    // year-month-day, and people are joined to their Note by ITEM within Notebook 3.
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT m.SUBJECT || '|' || m.CATEGORY || '|' || coalesce(m.\"DATE\", '') || '|' || "
            "coalesce(m.USER1, '') || '|' || (SELECT group_concat(SNAME) FROM pelper p "
            "WHERE p.ITEM = m.ITEM AND p.NBID = 3) FROM pelmar m WHERE m.NBID = 3 ORDER BY "
            "m.ITEM")),
        QStringList({"Census 1851|CENSUS|1851-03-05||Smith", "Baptism|UNASSIGNED|||Jones"}));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT m.SUBJECT FROM pelcor c JOIN pelmar m ON m.ITEM = c.ITEM "
                              "WHERE c.NAME = 'Vicar' AND c.TODATE = '1900-04-01'")),
        QStringLiteral("Baptism"));
    // CHECKED True is stored as 1, so the call number and flag concatenate to HO 1071.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CALLNO || CHECKED FROM pelres")),
              QStringLiteral("HO 1071"));
    EXPECT_EQ(column(QStringLiteral("SELECT CATEGORY || '|' || DESCRIPTION FROM pelcgy")),
              QStringList{"CENSUS|Census returns"});
    // The resource became a Source and a resource linked to it.
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT a.SNAME || '|' || d.NAME || '|' || r.TITLE || '|' || r.CALLNO || '|' || "
            "s.TITLE_FULL || '|' || s.AUTHOR || '|' || n.NOTE || '|' || coalesce(a.COMMENT, '') "
            "FROM peladm a JOIN peladd d ON d.CID = a.CID JOIN pelads r ON r.CID = a.CID "
            "JOIN pelsrc s ON s.SID = r.SID JOIN peladn n ON n.CID = a.CID")),
        QStringList{"County Archive|Front desk|Tithe maps|TM/1|Tithe maps|Smith|Closed Mondays|"});

    // A second run must add zero rows to every table and leave all counts as they were.
    const std::map<QString, qint64> before = counts();
    const ConversionResult again = convert();
    EXPECT_TRUE(again.problem.isEmpty()) << again.problem.toStdString();
    for (const auto& [table, added] : again.added)
        EXPECT_EQ(added, 0) << table.toStdString();
    EXPECT_EQ(counts(), before);
}

// The existing Note matches item 2 by category and details though its subject and Notebook differ.
// Item 2 is therefore skipped along with its person and correspondence rows.
TEST_F(Version3ConversionTest, ANoteWhoseDetailsAreThereIsSkippedWithItsSubRecords) {
    addNote(addNotebook(QStringLiteral("Current")),
            {QStringLiteral("Earlier"), QStringLiteral("UNASSIGNED"), QStringLiteral("details B")});
    ASSERT_TRUE(convert().problem.isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT SUBJECT FROM pelmar WHERE NBID = 3")),
              QStringList{"Census 1851"});
    EXPECT_EQ(column(QStringLiteral("SELECT SNAME FROM pelper")), QStringList{"Smith"});
    EXPECT_EQ(rowCount(QStringLiteral("pelcor")), 0);
}

TEST_F(Version3ConversionTest, AFolderWithoutTheConfigurationTableConvertsNothing) {
    // Without pelcfg.dat, or with an empty folder path, the result flags no configuration and no
    // category is written.
    QFile::remove(root.filePath(QStringLiteral("v3/data/pelcfg.dat")));
    EXPECT_TRUE(convert().noConfiguration);
    EXPECT_TRUE(ConvertVersion3Files(dm.dBase, QString()).noConfiguration);
    EXPECT_EQ(rowCount(QStringLiteral("pelcgy")), 0);
}

TEST_F(Version3ConversionTest, BadFoldersConvertNothingAndSayWhere) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* problem;
    } cases[] = {
        {"configuration not exported",
         [this] { QFile::remove(root.filePath(QStringLiteral("v3/data/pelcfg.csv"))); },
         "lacks the export of its tables pelcfg.csv"},
        {"Notes not exported",
         [this] { QFile::remove(root.filePath(QStringLiteral("v3/NB3/pelmar.csv"))); },
         "lacks the export of its tables pelmar.csv"},
        {"impossible date",
         [this] { table("NB3", "pelper", "item,sname,date\r\n1,Smith,31/02/1900\r\n"); },
         "pelper.csv, row 2, column date: 31/02/1900 is not a date of the calendar"},
        {"duplicate Items", [this] { table("NB3", "pelmar", "Item,Subject\r\n1,A\r\n1,B\r\n"); },
         "pelmar of the Notebook \"Parish\": two Notes have the Item 1"},
        // Last, as the Notebook it adds stays.
        {"number of another Notebook", [this] { addNotebook(QStringLiteral("Other"), {.id = 3}); },
         "the Notebook \"Parish\" of version 3 has the number 3, which the Notebook \"Other\" has"},
    };
    for (const auto& c : cases) {
        // Restoring every table before each spoil leaves each case with exactly one fault.
        writeFolder(); // each case spoils the whole folder in one way
        c.spoil();
        const std::map<QString, qint64> before = counts();
        const ConversionResult result = convert();
        EXPECT_TRUE(result.problem.contains(QString::fromUtf8(c.problem)))
            << c.name << ": " << result.problem.toStdString();
        // Each refusal names where the fault is and ends with the same sentence, and the unchanged
        // counts show nothing was partly written.
        EXPECT_TRUE(result.problem.endsWith(QStringLiteral("Nothing was converted.")));
        EXPECT_EQ(counts(), before) << c.name;
    }
}

} // namespace
