/*
 * Exercises the data module `dm` on a fresh data directory: opening every dataset, running SQL,
 * and the rules applied when rows are posted to notes, system settings, locations, contacts,
 * categories and notebooks. A post that a rule refuses throws PostRefused, which `refusal` catches
 * and returns so its caption and message can be checked. Questions the module might ask go to the
 * script in `ui`. The last test counts database pages read to show that typing to find a Subject
 * seeks through the folded-case index rather than scanning every Note.
 */
#include "store/Schema.h"
#include "support/DataDirectoryFixture.h"
#include "support/PagesRead.h"
#include "support/RowsRead.h"

#include <gtest/gtest.h>

namespace {

class DataModuleTest : public DataDirectoryFixture {
protected:
    // Runs before each test, so every test starts with ensureTransferTable applied to the module's
    // database.
    void SetUp() override { ensureTransferTable(dm.dBase); }

    // The refusal a post ends in; the test fails when it is not refused.
    static PostRefused refusal(const std::function<void()>& post) {
        try {
            post();
        } catch (const PostRefused& refused) {
            return refused;
        }
        // A post that returns normally records a failure that does not stop the test, and an empty
        // refusal is returned so the caller's own checks still run.
        ADD_FAILURE() << "the post was not refused";
        return PostRefused({}, {});
    }

    qint64 count(const QString& table) {
        // The table name is joined into the SQL text, so only fixed table names belong here.
        return dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }
};

TEST_F(DataModuleTest, EveryDatasetOpensOnTheProgramsTables) {
    for (Dataset* ds : dm.tables()) {
        // The four report datasets are first given a query through RptSQL before they are opened.
        if (ds == dm.tbCorRpt || ds == dm.tbResRpt || ds == dm.tbDocRpt || ds == dm.tbRPeople)
            dm.RptSQL(QStringLiteral("select * from pelmar"));
        EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
    }
    for (Dataset* ds : dm.queries()) {
        // A query with no SQL text is skipped rather than opened.
        if (!ds->sql().isEmpty()) {
            EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
        }
    }
    EXPECT_EQ(dm.tbNote->field(QStringLiteral("NBID")).label(), QStringLiteral("Note #"));
    EXPECT_FALSE(dm.tbNote->field(QStringLiteral("Item")).visible);
    EXPECT_EQ(dm.tbCor->field(QStringLiteral("todate")).label(), QStringLiteral("Recieved"));
    EXPECT_EQ(dm.tbCor->field(QStringLiteral("todate")).type, FieldType::Date);
    EXPECT_EQ(dm.tbXfer->field(QStringLiteral("NBID")).label(), QStringLiteral("Notebook ID"));
    // Once CloseAllDatasets has run, every table dataset must report itself inactive.
    dm.CloseAllDatasets();
    for (Dataset* ds : dm.tables())
        EXPECT_FALSE(ds->active()) << ds->name().toStdString();
}

TEST_F(DataModuleTest, RunSqlOnAnEmptyTableLeavesAnOpenEmptyResult) {
    dm.RunSQL(QStringLiteral("select * from pelsys"));
    EXPECT_TRUE(dm.dqMisc->active());
    EXPECT_EQ(dm.dqMisc->recordCount(), 0);
    // Both statements run in one call, with the two values bound in order; dqMisc holds the result
    // of the final select. Its row reads O'BRIEN although o'brien was inserted, and the apostrophe
    // arrives as a bound value, never as SQL text.
    dm.RunSQL(QStringLiteral("insert into pelcgy (CATEGORY) values (?); select CATEGORY from "
                             "pelcgy where CATEGORY = ?"),
              {QStringLiteral("o'brien"), QStringLiteral("O'BRIEN")});
    EXPECT_EQ(dm.dqMisc->text(QStringLiteral("category")), QStringLiteral("O'BRIEN"));
    std::vector<int> positions;
    // RunProg given 50 must emit progressChanged exactly once, with 50.
    QObject::connect(&dm, &Tdm::progressChanged, [&](int p) { positions.push_back(p); });
    dm.RunProg(QStringLiteral("delete from pelcgy"), 50);
    EXPECT_EQ(positions, std::vector<int>{50});
}

TEST_F(DataModuleTest, SavingNotesKeepsTheCurrentRowOnTheNote) {
    dm.TablesNB(Tdm::Tables::Open);
    dm.tbNote->insert();
    // A new note starts with the Category UNASSIGNED before anything is typed.
    EXPECT_EQ(dm.tbNote->text(QStringLiteral("Category")), QStringLiteral("UNASSIGNED"));
    dm.tbNote->setValue(QStringLiteral("NBID"), 1);
    dm.tbNote->setValue(QStringLiteral("Subject"), QStringLiteral("Parish register"));
    dm.tbNote->post();
    const qint64 first = dm.tbNote->integer(QStringLiteral("Item"));
    // Posting a note records its Item in state.CurrentNoteItem.
    EXPECT_EQ(state.CurrentNoteItem, first);
    dm.tbNote->insert();
    dm.tbNote->setValue(QStringLiteral("NBID"), 1);
    dm.tbNote->post();
    const qint64 second = dm.tbNote->integer(QStringLiteral("Item"));
    EXPECT_NE(second, first);
    // A note posted with no Subject is given NEW SUBJECT.
    EXPECT_EQ(dm.tbNote->text(QStringLiteral("Subject")), QStringLiteral("NEW SUBJECT"));
    dm.tbNote->first();
    dm.tbNote->edit();
    dm.tbNote->setValue(QStringLiteral("Subject"), QStringLiteral("Parish register 1754"));
    dm.tbNote->post();
    // Editing and posting an earlier note keeps both the current row and CurrentNoteItem on that
    // note, not on the newest one.
    EXPECT_EQ(dm.tbNote->integer(QStringLiteral("Item")), first);
    EXPECT_EQ(state.CurrentNoteItem, first);

    // A Tables value given as the raw number 2 must leave the notes table open; Close then shuts
    // both notes and categories.
    dm.TablesNB(static_cast<Tdm::Tables>(2));
    EXPECT_TRUE(dm.tbNote->active());
    dm.TablesNB(Tdm::Tables::Close);
    EXPECT_FALSE(dm.tbNote->active());
    EXPECT_FALSE(dm.tbCgy->active());
}

TEST_F(DataModuleTest, SystemFontSizeBelowEightIsRaisedWithOneNotice) {
    dm.tbSys->open();
    dm.tbSys->insert();
    // A new system row starts at a font size of 8, and posting 6 raises it back to 8.
    EXPECT_EQ(dm.tbSys->integer(QStringLiteral("DefaultFontSize")), 8);
    dm.tbSys->setValue(QStringLiteral("DefaultFontSize"), 6);
    QStringList notices;
    QObject::connect(&dm, &Tdm::ruleNotice,
                     [&](const QString& caption, const QString&) { notices << caption; });
    dm.tbSys->post();
    // Exactly one notice, captioned Input Error, travels through the ruleNotice signal; nothing
    // goes to the message script.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Input Error")});
    EXPECT_TRUE(ui.messages().empty()); // the data module tells; the window shows
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("select DEFAULTFONTSIZE from pelsys")).toInt(), 8);
}

TEST_F(DataModuleTest, LocationIsComposedFromItsParts) {
    dm.tbLocations->open();
    dm.tbLocations->insert();
    dm.tbLocations->setValue(QStringLiteral("City"), QStringLiteral("Bath"));
    dm.tbLocations->setValue(QStringLiteral("State"), QStringLiteral("Somerset"));
    dm.tbLocations->setValue(QStringLiteral("Country"), QStringLiteral("England"));
    dm.tbLocations->post();
    // The parts are joined with commas, and the part left unset stays as an empty place: Bath,
    // nothing, Somerset and England give Bath,,Somerset,England.
    EXPECT_EQ(dm.tbLocations->text(QStringLiteral("Location")),
              QStringLiteral("Bath,,Somerset,England"));
}

TEST_F(DataModuleTest, DuplicateAbbreviatedNameIsReportedAndNothingIsWritten) {
    dm.TablesAB(Tdm::Tables::Open);
    const auto add = [&](const char* surname, const QString& shortName) {
        dm.tbAddrM->insert();
        dm.tbAddrM->setValue(QStringLiteral("sname"), QString::fromLatin1(surname));
        // The Abbreviated Name is set to SHC first and then to the wanted value, so every added
        // contact has had the field typed in.
        dm.tbAddrM->setValue(QStringLiteral("shortname"), QStringLiteral("SHC"));
        dm.tbAddrM->setValue(QStringLiteral("shortname"), shortName);
        dm.tbAddrM->post();
    };
    add("Somerset Heritage Centre", QStringLiteral("SHC"));
    const PostRefused refused = refusal([&] { add("Somerset Archives", QStringLiteral("SHC")); });
    EXPECT_EQ(refused.caption(), QStringLiteral("Input Error"));
    EXPECT_TRUE(refused.message().startsWith(
        QStringLiteral("The Abbreviated Name entered already exists. \r\n")));
    // The refused post leaves the row in Insert, so the user can correct it; cancel discards it,
    // keeping one row in the table.
    EXPECT_EQ(dm.tbAddrM->state(), Dataset::State::Insert);
    dm.tbAddrM->cancel();
    EXPECT_EQ(count(QStringLiteral("peladm")), 1);
    // After the cancel, CurrentContactId follows the row that is current again.
    EXPECT_EQ(state.CurrentContactId, dm.tbAddrM->integer(QStringLiteral("cid")));

    // An Abbreviated Name typed and cleared again is no name, and no two such collide.
    add("Bath Record Office", QString(QLatin1String("")));
    // Two contacts whose Abbreviated Name was typed and then cleared both post, giving three rows
    // in all.
    add("Wells Cathedral Library", QString(QLatin1String("")));
    EXPECT_EQ(count(QStringLiteral("peladm")), 3);
}

TEST_F(DataModuleTest, DuplicateCategoryInAnyCaseIsReported) {
    dm.tbCgy->open();
    const auto add = [&](const char* name) {
        dm.tbCgy->insert();
        dm.tbCgy->setValue(QStringLiteral("Category"), QString::fromLatin1(name));
        dm.tbCgy->post();
    };
    add("Census");
    // CENSUS collides with Census despite the different case, and the table keeps only the first
    // row.
    EXPECT_EQ(refusal([&] { add("CENSUS"); }).caption(), QStringLiteral("Duplicate Category"));
    EXPECT_EQ(count(QStringLiteral("pelcgy")), 1);
}

TEST_F(DataModuleTest, NewNotebookGetsDefaultLabelsUntilOneIsOpen) {
    dm.tbConfig->open();
    dm.tbConfig->insert();
    dm.tbConfig->setValue(QStringLiteral("Name"), QStringLiteral("Smith family"));
    dm.tbConfig->post();
    // The first notebook, with no notebook open, takes the default labels Subject and File #.
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("snSubject")), QStringLiteral("Subject"));
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("snFileno")), QStringLiteral("File #"));
    state.NotebookLabelSubject = QStringLiteral("Topic");
    state.NotebookLabelSource = state.NotebookLabelFileNo = state.NotebookLabelRepository =
        QStringLiteral("x");
    dm.tbConfig->insert();
    dm.tbConfig->setValue(QStringLiteral("Name"), QStringLiteral("Jones family"));
    dm.tbConfig->post();
    // Once the state holds labels, a new notebook is posted with snSubject left empty.
    EXPECT_TRUE(dm.tbConfig->text(QStringLiteral("snSubject")).isEmpty());
}

TEST_F(DataModuleTest, SubRecordsFollowTheCurrentNoteAndTakeItsNumber) {
    dm.TablesNB(Tdm::Tables::Open);
    dm.tbNote->insert();
    dm.tbNote->setValue(QStringLiteral("NBID"), 1);
    dm.tbNote->post();
    dm.tbCor->insert();
    dm.tbCor->setValue(QStringLiteral("NBID"), 1);
    dm.tbCor->setValue(QStringLiteral("name"), QStringLiteral("Rev. Hughes"));
    dm.tbCor->post();
    // A correspondence row posted under the current note takes that note's Item.
    EXPECT_EQ(dm.tbCor->integer(QStringLiteral("item")), state.CurrentNoteItem);
    dm.tbNote->insert();
    dm.tbNote->setValue(QStringLiteral("NBID"), 1);
    dm.tbNote->post();
    // Posting a second note moves to it, and it has no correspondence rows; returning to the first
    // note shows its one row again.
    EXPECT_TRUE(dm.tbCor->isEmpty());
    dm.tbNote->first();
    EXPECT_EQ(dm.tbCor->recordCount(), 1);
}

// Typing in a list of Notes looks at the rows at the top of the list first, then seeks the
// Subject through the folded-case index: finding a rare Subject far down the list reads a small
// part of what scanning every Note for it reads.
TEST_F(DataModuleTest, TypingToFindASubjectSeeksThroughItsIndex) {
    // Builds 20000 Notes in notebook 1, all Census of 1 to Census of 20000 except number 19000,
    // which is Ærø parish register. Each Details is 300 repeated x characters, so the rows are
    // wide and scanning them reads many pages.
    dm.dBase.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO pelmar (NBID, SUBJECT, DETAILS) SELECT 1, CASE WHEN i = 19000 THEN "
        "'Ærø parish register' ELSE 'Census of ' || i END, printf('%.300c', 'x') FROM n"));
    Dataset& notes = *dm.tbNote;
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1));
    notes.setFiltered(true);
    notes.open();
    const auto typing = [&](const QString& typed) {
        return Filter::startsWith(QStringLiteral("SUBJECT"), typed, Qt::CaseInsensitive);
    };
    const auto pagesToFind = [&](const QString& typed) {
        notes.first();
        return pagesRead(dm.dBase, [&] { EXPECT_TRUE(notes.locate(typing(typed))); });
    };
    // Waits until every row id is read, so that reading ids is not counted in the pages of a
    // search.
    ASSERT_TRUE(idleUntilAllRowsRead(notes)); // the position of the row found is not the question
    // The typed text differs in case from the Subject, including the non-ASCII letters, and still
    // finds it.
    const int seeking = pagesToFind(QStringLiteral("æRØ PA"));
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("Ærø parish register"));
    const int common = pagesToFind(QStringLiteral("cEnSuS OF 2"));
    // Census of 2 is the second Note, so this search stops near the top of the list.
    EXPECT_EQ(notes.integer(QStringLiteral("ITEM")), 2); // found at the top of the list
    notes.first();
    // Text that no Subject starts with makes locate return false.
    EXPECT_FALSE(notes.locate(typing(QStringLiteral("Census of 200000"))));

    // With the index dropped, the same search has to scan, which gives the baseline: seeking, and
    // finding near the top, must each read under a tenth of the pages the scan reads.
    dm.dBase.exec(QStringLiteral("DROP INDEX pelmar_SubjectFolded"));
    const int scanning = pagesToFind(QStringLiteral("æRØ PA"));
    EXPECT_LT(seeking * 10, scanning) << seeking << " pages against " << scanning;
    EXPECT_LT(common * 10, scanning) << common << " pages against " << scanning;
}

} // namespace
