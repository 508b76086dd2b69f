/*
 * Exercises NotebookOperations directly against a database in a data directory: creating,
 * renaming, opening, setting the default, emptying, deleting and merging Notebooks, and loading
 * the sample Notebook from its archive. Dialogs are scripted through the fixture's ui object,
 * which takes queued answers and records each message, so the tests check captions and texts
 * rather than widgets. The fixture collects every progress position and every showProgressBar
 * call. snapshot captures row counts, which Notebook owns each Note, and the default, so that a
 * refused or failed operation can be shown to leave everything as it was. Failures are forced with
 * a trigger that aborts on a chosen row.
 */
#include "richtext/RtfReader.h"
#include "shell/NotebookOperations.h"
#include "store/Archive.h"
#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"
#include "support/PagesRead.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <zip.h>

namespace {

// Create, rename and sample loading all refuse a name that is already taken with this same text,
// so the tests share one copy of it.
const QString duplicateName = QStringLiteral(
    "A Notebook with that name already exists!\r\n\r\nSelect OK to continue and retry using a "
    "different name.");

class NotebookOperationsTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        // Both directories point at the built program folder, which holds the real sample.zip; the
        // bad-archive test points them at a folder of its own.
        state.ProgramDir = state.ResourcesDir = QStringLiteral(PELMAR_PROGRAM_DIR);
        // Every position emitted during a test is kept in order, so a test can compare the whole
        // sequence and not just the final value.
        QObject::connect(&dm, &Tdm::progressChanged,
                         [this](int position) { positions.push_back(position); });
        // Each show or hide request is recorded as true or false in call order, so a test can
        // check that the bar was shown once and then hidden once.
        ops.showProgressBar = [this](bool visible) { progressBar.push_back(visible); };
    }

    // A Note with one row in each of its sub-record tables.
    qint64 addNoteWithSubRecords(qint64 nbid,
                                 const QString& subject = QStringLiteral("Parish register")) {
        // The subject is passed as a single designated field, so an empty or blank subject can be
        // given to test the no-subject text.
        const qint64 item = addNote(nbid, {subject});
        addSubRecordOfEachKind(item);
        return item;
    }

    qint64 count(const QString& sql, const QVariantList& values = {}) {
        // Returns the first value the query yields as an integer, so it serves for counts and for
        // single ids alike.
        return dm.dBase.scalar(sql, values).toLongLong();
    }

    // Rows of every table a Notebook operation touches, to compare before and after.
    QString snapshot() {
        // The snapshot has three parts: the row count of each table, every Note as NBID:Item, and
        // the DefaultNBID values of pelsys.
        QStringList rows;
        for (const char* table : {"pelcfg", "pelmar", "pelcor", "pelres", "pelper", "peldoc"}) {
            rows << QString::number(
                count(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))));
        }
        // Ordering by Item makes the list stable, so two snapshots are equal only if every Note is
        // still in the same Notebook.
        rows << dm.dBase
                    .scalar(QStringLiteral("SELECT group_concat(NBID || ':' || Item) FROM "
                                           "(SELECT NBID, Item FROM pelmar ORDER BY Item)"))
                    .toString();
        rows << dm.dBase.scalar(QStringLiteral("SELECT group_concat(DefaultNBID) FROM pelsys"))
                    .toString();
        return rows.join(QLatin1Char(' '));
    }

    QStringList names() {
        QStringList result;
        // The Notebooks are listed by NBID rather than by name, so a renamed Notebook keeps its
        // place and each case can check the same position.
        for (Statement s =
                 dm.dBase.prepare(QStringLiteral("SELECT Name FROM pelcfg ORDER BY NBID"));
             s.next();)
            result << s.value(0).toString();
        return result;
    }

    // A trigger that fails the statement when it reaches the chosen row.
    void failWhen(const QString& event, const QString& condition) {
        // The trigger is always named injected_failure, so only one can exist at a time, and tests
        // that install several must drop each one first. The condition is either a WHEN clause or
        // empty; RAISE(ABORT) fails the statement that fired it.
        dm.dBase.exec(QStringLiteral("CREATE TRIGGER injected_failure %1 %2 BEGIN SELECT "
                                     "RAISE(ABORT, 'injected failure'); END")
                          .arg(event, condition));
    }

    MessageRequest lastMessage() const {
        const auto messages = ui.messages();
        // When nothing has been shown, a default request is returned, so the expectations fail on
        // their text instead of reading past the end of the list.
        return messages.empty() ? MessageRequest{} : messages.back();
    }

    // The operations work on the fixture's own dm and state, and the member is built before SetUp
    // runs, so the hooks set there apply to it.
    NotebookOperations ops{dm, state};
    std::vector<int> positions;
    std::vector<bool> progressBar;
};

// Creating and naming ------------------------------------------------------------------------

TEST_F(NotebookOperationsTest, TripTwiceIsRefusedButTripInLowerCaseIsAnotherNotebook) {
    // The name is stored as typed but announced in upper case.
    EXPECT_TRUE(ops.CreateNotebook(QStringLiteral("Trip")));
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Notebook Created"));
    EXPECT_EQ(lastMessage().text, noticeText(QStringLiteral("A new Notebook named TRIP has been "
                                                            "created")));
    // A new Notebook gets the default label texts and a counter of 0; joining all six columns
    // checks them in a single comparison.
    EXPECT_EQ(dm.dBase
                  .scalar(QStringLiteral("SELECT snSubject || snTitle || snSource || "
                                         "snRepository || snFileno || Counter FROM pelcfg"))
                  .toString(),
              QStringLiteral("SubjectTitleSourceRepositoryFile Ref#0"));

    // A second "Trip" is refused, and the refusal is reported both by the false return and by the
    // NotebookCreateRefused flag.
    EXPECT_FALSE(ops.CreateNotebook(QStringLiteral("Trip")));
    EXPECT_TRUE(ops.NotebookCreateRefused);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Warning);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Cancelled"));
    EXPECT_EQ(lastMessage().text, noticeText(duplicateName));

    // Lower-case "trip" is accepted because the name check is case-sensitive, even though both
    // names are announced as TRIP.
    EXPECT_TRUE(ops.CreateNotebook(QStringLiteral("trip")));
    EXPECT_FALSE(ops.NotebookCreateRefused);
    EXPECT_EQ(lastMessage().text, noticeText(QStringLiteral("A new Notebook named TRIP has been "
                                                            "created")));
    EXPECT_EQ(names(), QStringList({QStringLiteral("Trip"), QStringLiteral("trip")}));
}

TEST_F(NotebookOperationsTest, NamesAreTrimmedKeptWholeAndRefusedWhenBlankOrTooLong) {
    struct Case {
        QString entered;
        QString stored; // empty: refused
        QString notice; // the notice's text, before "Select OK to continue ..."
    };
    // Thirty-two é characters are accepted: the limit counts characters, and this name takes 64
    // bytes in UTF-8.
    const QString longest = QString(32, QChar(0x00E9));
    // This name is two characters over the limit, and the notice gives its length as 34.
    const QString tooLong = QStringLiteral("The Pearce family of Nether Stowey");
    const Case cases[] = {
        {QStringLiteral("  Somerset  "), QStringLiteral("Somerset"),
         QStringLiteral("A new Notebook named SOMERSET has been created")},
        {QStringLiteral("O'Brien's 100% \"Irish\" line"),
         QStringLiteral("O'Brien's 100% \"Irish\" line"),
         QStringLiteral("A new Notebook named O'BRIEN'S 100% \"IRISH\" LINE has been created")},
        {QStringLiteral("Ерёменко 家族 🌿"), QStringLiteral("Ерёменко 家族 🌿"),
         QStringLiteral("A new Notebook named ЕРЁМЕНКО 家族 🌿 has been created")},
        {longest, longest,
         QStringLiteral("A new Notebook named ") + longest.toUpper() +
             QStringLiteral(" has been created")},
        {QStringLiteral("   "), QString(),
         QStringLiteral("A Name must be entered for the Notebook")},
        {tooLong, QString(),
         QStringLiteral("A Notebook name can have at most 32 characters; \"%1\" has 34.\r\n\r\n"
                        "Select OK to continue and retry using a shorter name.")
             .arg(tooLong)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        const QStringList before = names();
        // The return value and the refusal flag must agree for each case, and the list grows only
        // by the stored form, which is trimmed but otherwise kept whole.
        EXPECT_EQ(ops.CreateNotebook(c.entered), !c.stored.isEmpty());
        EXPECT_EQ(ops.NotebookCreateRefused, c.stored.isEmpty());
        EXPECT_EQ(names(), c.stored.isEmpty() ? before : before + QStringList{c.stored});
        EXPECT_EQ(lastMessage().text, noticeText(c.notice));
    }
}

TEST_F(NotebookOperationsTest, RenameAsksThenRenamesButRefusesTakenBlankAndOverlongNames) {
    addNotebook(QStringLiteral("Trip"));
    addNotebook(QStringLiteral("Voyage"));
    struct Case {
        const char* what;
        std::vector<ScriptedInteraction::Answer> answers;
        QStringList names;
        QString lastCaption;
    };
    // With no answer queued, the name prompt counts as cancelled. A blank answer is dropped
    // without a notice. A taken or overlong name gets Action Cancelled. A new name is then
    // confirmed or declined, and an accepted name is trimmed before it is stored.
    const Case cases[] = {
        {"cancelled", {}, {"Trip", "Voyage"}, {}},
        {"blank", {QStringLiteral("   ")}, {"Trip", "Voyage"}, {}},
        {"taken",
         {QStringLiteral("Voyage")},
         {"Trip", "Voyage"},
         QStringLiteral("Action Cancelled")},
        {"too long", {QString(33, u'x')}, {"Trip", "Voyage"}, QStringLiteral("Action Cancelled")},
        {"answered No",
         {QStringLiteral("Emigrants"), MessageButton::No},
         {"Trip", "Voyage"},
         QStringLiteral("Confirm")},
        {"renamed",
         {QStringLiteral(" Emigrants' 1853 "), MessageButton::Yes},
         {"Emigrants' 1853", "Voyage"},
         QStringLiteral("Confirm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& answer : c.answers)
            ui.answer(answer);
        const std::size_t asked = ui.messages().size();
        // The first Notebook by NBID is always the one renamed; after the last case that is the
        // renamed "Emigrants' 1853".
        ops.RenameNotebook(names().first());
        EXPECT_EQ(names(), c.names);
        // Every queued answer is used up, so each case asks exactly as many questions as it queued
        // answers.
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        EXPECT_EQ(ui.messages().size() > asked ? lastMessage().caption : QString(), c.lastCaption);
    }
    // The confirmation names the Notebook by its old name, in angle brackets.
    EXPECT_EQ(ui.messages().back().text,
              QStringLiteral("Are you sure that you want to rename Notebook <Trip>"));
    // The first message of the whole test is the duplicate notice from the "taken" case, which
    // shows that the cancelled and blank cases showed nothing.
    EXPECT_EQ(ui.messages().at(0).text, noticeText(duplicateName));
}

TEST_F(NotebookOperationsTest, CommandsOnAnEmptyListReportNoRecords) {
    // Given nothing to act on, each of the four commands reports with a Search Result message, and
    // setting an empty row as default creates no pelsys row.
    ops.RenameNotebook(QString());
    ops.DeleteNotebook(1);
    ops.SetDefaultNotebook({});
    ops.ClearDefaultNotebook();
    ASSERT_EQ(ui.messages().size(), 4u);
    for (const MessageRequest& message : ui.messages())
        EXPECT_EQ(message.caption, QStringLiteral("Search Result"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelsys")), 0);
}

// Opening ------------------------------------------------------------------------------------

TEST_F(NotebookOperationsTest, OpeningLoadsLabelsNumberingAndFamilyFileWithTheirDefaults) {
    // The spaces around the name are stored, so opening it must show that the active name is
    // trimmed.
    const qint64 plain = addNotebook(QStringLiteral(" Plain "));
    const qint64 linked = addNotebook(QStringLiteral("Linked"));
    // Plain keeps every default, while Linked gets its own labels, file numbering and family file.
    // The spaces around snSubject and FamilyPath check that opening trims them.
    dm.dBase.run(QStringLiteral("UPDATE pelcfg SET snSubject = '  Topic ', snFileno = 'Box', "
                                "Prefix = 'PEA', Suffix = 'S', Delimiter = '-', StartNo = 100, "
                                "Counter = 7, AutoAssign = 1, FamilyFile = 'Legacy Family Tree', "
                                "FamilyPath = ' /data/pearce.fdb ' WHERE NBID = ?"),
                 {linked});
    std::vector<std::pair<int, QString>> connected;
    // Each family-file connection is recorded instead of made, so the test can see its type and
    // path.
    ops.connectFamilyFile = [&](int type, const QString& path) {
        connected.emplace_back(type, path);
    };

    ASSERT_TRUE(ops.OpenNotebook(plain));
    EXPECT_EQ(state.ActiveNotebookName, QStringLiteral("Plain"));
    EXPECT_EQ(QStringList({state.NotebookLabelSubject, state.NotebookLabelTitle,
                           state.NotebookLabelSource, state.NotebookLabelRepository,
                           state.NotebookLabelFileNo}),
              QStringList({"Subject", "Title", "Source", "Repository", "Ref #"}));
    // With no prefix or suffix set, neither carries a delimiter.
    EXPECT_EQ(state.FileNoPrefix + state.FileNoSuffix, QString());
    EXPECT_EQ(state.FamilyFileType, 0);
    EXPECT_TRUE(connected.empty());

    ASSERT_TRUE(ops.OpenNotebook(linked));
    EXPECT_EQ(state.NotebookLabelSubject, QStringLiteral("Topic"));
    EXPECT_EQ(state.NotebookLabelFileNo, QStringLiteral("Box"));
    // The delimiter joins each part to the number: PEA plus - gives PEA-, and - plus S gives -S.
    EXPECT_EQ(state.FileNoPrefix, QStringLiteral("PEA-"));
    EXPECT_EQ(state.FileNoSuffix, QStringLiteral("-S"));
    EXPECT_EQ(state.FileNoStart, 100);
    EXPECT_EQ(state.FileNoCounter, 7);
    EXPECT_TRUE(state.FileNoAutoAssign);
    // 'Legacy Family Tree' gives type 1, and the trimmed path is passed to connectFamilyFile once;
    // Plain, with no family file, made no call.
    EXPECT_EQ(state.FamilyFileType, 1);
    EXPECT_EQ(connected, (std::vector<std::pair<int, QString>>{{1, "/data/pearce.fdb"}}));
    // Opening filters the configuration dataset down to the opened Notebook's single row.
    EXPECT_TRUE(dm.tbConfig->filtered());
    EXPECT_EQ(dm.tbConfig->recordCount(), 1);
    EXPECT_EQ(dm.tbConfig->integer(QStringLiteral("NBID")), linked);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(NotebookOperationsTest, OpeningGivesNotesWithoutSubjectTheNoSubjectText) {
    const qint64 opened = addNotebook(QStringLiteral("Opened"));
    const qint64 other = addNotebook(QStringLiteral("Other"));
    addNoteWithSubRecords(opened, QString());
    addNoteWithSubRecords(opened, QStringLiteral("   "));
    addNoteWithSubRecords(opened, QStringLiteral("Baptism"));
    addNoteWithSubRecords(other, QString());
    ASSERT_TRUE(ops.OpenNotebook(opened));
    // The Subjects are joined in Item order. The opened Notebook's empty and blank subjects are
    // replaced, Baptism is kept, and the other Notebook's empty subject stays empty, which gives
    // the trailing empty element.
    EXPECT_EQ(dm.dBase
                  .scalar(QStringLiteral("SELECT group_concat(Subject, '|') FROM "
                                         "(SELECT Subject FROM pelmar ORDER BY Item)"))
                  .toString(),
              QStringLiteral("No subject assigned|No subject assigned|Baptism|"));
}

// Only the Notes without a subject are read: opening a Notebook of thousands of Notes reads no
// more than opening one of a single Note.
TEST_F(NotebookOperationsTest, OpeningReadsNoNoteThatHasASubject) {
    const qint64 small = addNotebook(QStringLiteral("Small"));
    const qint64 large = addNotebook(QStringLiteral("Large"));
    addNote(small, {.subject = QStringLiteral("Baptism")});
    // A recursive CTE adds 5000 Notes, all with a subject, to the large Notebook in one statement.
    dm.dBase.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 5000) INSERT INTO pelmar (NBID, SUBJECT, TITLE) SELECT "
                                "?, 'Census of ' || i, 'Returns of the parish' FROM n"),
                 {large});
    ASSERT_TRUE(ops.OpenNotebook(large)); // the configuration is read from here on alike
    // Both opens are measured with pagesRead, so equal counts show that the cost of opening does
    // not grow with the number of Notes that have a subject.
    const int smallPages = pagesRead(dm.dBase, [&] { EXPECT_TRUE(ops.OpenNotebook(small)); });
    const int largePages = pagesRead(dm.dBase, [&] { EXPECT_TRUE(ops.OpenNotebook(large)); });
    EXPECT_EQ(largePages, smallPages);
}

TEST_F(NotebookOperationsTest, OpeningAMissingNotebookShowsTheFileError) {
    // No Notebook has NBID 42, so the open fails and reports a file error.
    EXPECT_FALSE(ops.OpenNotebook(42));
    EXPECT_EQ(lastMessage().icon, MessageIcon::Error);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("File Error"));
    EXPECT_EQ(lastMessage().text,
              noticeText(QStringLiteral("An error has occurred on opening the selected "
                                        "Notebook\r\nPlease retry. If the problem persists please "
                                        "contact support.")));
}

TEST_F(NotebookOperationsTest, TheManagerActivatesTheFirstNotebookByNameAndOpensTheSelectedOne) {
    int opened = 0;
    ops.openActiveNotebook = [&] { ++opened; };
    // With no Notebooks, prepareManager returns false and leaves ActiveNotebookId at 0.
    EXPECT_FALSE(ops.prepareManager());
    EXPECT_EQ(state.ActiveNotebookId, 0);
    addNotebook(QStringLiteral("Voyage"));
    // Baptisms is added second but becomes active, because the manager takes the first Notebook by
    // name.
    const qint64 first = addNotebook(QStringLiteral("Baptisms"));
    EXPECT_TRUE(ops.prepareManager());
    EXPECT_EQ(state.ActiveNotebookId, first);
    EXPECT_EQ(dm.tbConfig->recordCount(), 2);

    // The argument becomes ActiveNotebookId. An id of 0 opens nothing, while 1 is made active and
    // openActiveNotebook runs once.
    ops.OpenSelectedNotebook(0);
    EXPECT_EQ(opened, 0);
    ops.OpenSelectedNotebook(1);
    EXPECT_EQ(state.ActiveNotebookId, 1);
    EXPECT_EQ(opened, 1);
}

// Default Notebook ---------------------------------------------------------------------------

TEST_F(NotebookOperationsTest, SetDefaultCreatesTheSystemRowOnceThenUpdatesIt) {
    const qint64 trip = addNotebook(QStringLiteral("Trip"));
    const qint64 voyage = addNotebook(QStringLiteral("Voyage"));
    const auto defaults = [&] {
        return dm.dBase
            .scalar(QStringLiteral("SELECT group_concat(Name) FROM pelcfg WHERE \"Default\" = 1"))
            .toString();
    };

    // The first call inserts the single pelsys row with font Arial, size 8 and no UserName, which
    // the coalesce shows as '-'.
    ops.SetDefaultNotebook({trip, QStringLiteral("Trip")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelsys")), 1);
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT DefaultNBID || DefaultFont || "
                                             "DefaultFontSize || coalesce(UserName, '-') FROM "
                                             "pelsys")),
              QStringLiteral("%1Arial8-").arg(trip));
    // The Default flag on pelcfg follows DefaultNBID, so exactly one Notebook carries it.
    EXPECT_EQ(defaults(), QStringLiteral("Trip"));

    // A second call updates the same pelsys row and moves the flag, so the row count stays at 1.
    ops.SetDefaultNotebook({voyage, QStringLiteral("Voyage")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelsys")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT DefaultNBID FROM pelsys")), voyage);
    EXPECT_EQ(defaults(), QStringLiteral("Voyage"));

    // Clearing sets DefaultNBID to 0 and leaves no Notebook flagged.
    ops.ClearDefaultNotebook();
    EXPECT_EQ(count(QStringLiteral("SELECT DefaultNBID FROM pelsys")), 0);
    EXPECT_EQ(defaults(), QString());
}

// Emptying and deleting ----------------------------------------------------------------------

TEST_F(NotebookOperationsTest, DeletingRemovesTheNotesTheirDetailRowsAndTheDefault) {
    const qint64 doomed = addNotebook(QStringLiteral("Doomed"));
    const qint64 kept = addNotebook(QStringLiteral("Kept"));
    addNoteWithSubRecords(doomed);
    addNoteWithSubRecords(doomed);
    const qint64 keptNote = addNoteWithSubRecords(kept);
    // The doomed Notebook is made the default, so deleting it must also clear pelsys.
    ops.SetDefaultNotebook({doomed, QStringLiteral("Doomed")});
    // The queued Yes answers the deletion's confirmation.
    ui.answer(MessageButton::Yes);

    EXPECT_TRUE(ops.DeleteNotebook(doomed));
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Confirm Deletion"));
    EXPECT_TRUE(
        lastMessage().text.startsWith(QStringLiteral("You are about to delete a Notebook..")));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kept")});
    // Each detail table keeps only the kept Note's row, written as NBID:Item.
    for (const char* table : {"pelmar", "pelcor", "pelres", "pelper", "peldoc"}) {
        EXPECT_EQ(dm.dBase
                      .scalar(QStringLiteral("SELECT group_concat(NBID || ':' || Item) FROM %1")
                                  .arg(QString::fromLatin1(table)))
                      .toString(),
                  QStringLiteral("%1:%2").arg(kept).arg(keptNote))
            << table;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT DefaultNBID FROM pelsys")), 0);
    // The bar is shown once and hidden once, and the last position reported is 100.
    EXPECT_EQ(progressBar, (std::vector<bool>{true, false}));
    EXPECT_EQ(positions.back(), 100);
}

TEST_F(NotebookOperationsTest, DeletingAnsweredNoChangesNothing) {
    addNoteWithSubRecords(addNotebook(QStringLiteral("Kept")));
    const QString before = snapshot();
    ui.answer(MessageButton::No);
    // Id 1 is the only Notebook. Answering No returns false before anything is touched, so the bar
    // is never shown.
    EXPECT_FALSE(ops.DeleteNotebook(1));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(progressBar.empty());
}

TEST_F(NotebookOperationsTest, EmptyingFindsEveryDetailRowByItsNoteWhateverTheNotebookNumber) {
    // More Notes than one batch of statements takes, interleaved with another Notebook's.
    const qint64 emptied = addNotebook(QStringLiteral("Emptied"));
    const qint64 other = addNotebook(QStringLiteral("Other"));
    qint64 last = 0;
    Transaction writing(dm.dBase); // one commit, not one for each of 12,000 rows
    // Each pass adds one Note to each Notebook, so the two Notebooks' Items alternate.
    for (int i = 0; i < 1201; ++i) {
        last = addNoteWithSubRecords(emptied);
        addNoteWithSubRecords(other);
    }
    writing.commit();
    // A detail row that came with a merged Note keeps its old Notebook's number.
    dm.dBase.run(QStringLiteral("INSERT INTO pelcor (NBID, ITEM) VALUES (?, ?)"), {other, last});

    // Detail rows are found by Item, so the pelcor row that carries the other Notebook's NBID but
    // the last emptied Note's Item is removed too, and each table is left with 1201 rows, all of
    // the other Notebook.
    ops.EmptyNotebook(emptied);
    for (const char* table : {"pelmar", "pelcor", "pelres", "pelper", "peldoc"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(name)), 1201);
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM %1 WHERE NBID = ?").arg(name), {other}),
            1201);
    }
    // The Notebook's first position is its Note count / 100, and each Note adds 20: past 100
    // the bar stays full.
    EXPECT_EQ(positions, (std::vector<int>{17, 22, 27, 100, 80, 90}));
    // CurrentNoteItem is left at the last Note processed, which is the last one added to the
    // emptied Notebook.
    EXPECT_EQ(state.CurrentNoteItem, last);
    EXPECT_EQ(progressBar, std::vector<bool>{true}); // callers hide it
}

TEST_F(NotebookOperationsTest, EmptyNotebookCommandKeepsTheNotebookAndSaysSo) {
    const qint64 nbid = addNotebook(QStringLiteral("Trip"));
    addNoteWithSubRecords(nbid);
    ui.answer(MessageButton::Yes);
    // The command takes the Notebook as an id and name pair, asks first, and keeps the pelcfg row
    // while removing its Notes and their detail rows.
    EXPECT_TRUE(ops.EmptyNotebookCommand({nbid, QStringLiteral("Trip")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelmar")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelres")), 0);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Trip")});
    EXPECT_TRUE(ui.messages().front().text.startsWith(
        QStringLiteral("You are about to remove all notes from the Notebook : Trip.\r\n")));
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Operation Successful"));
    EXPECT_EQ(lastMessage().text,
              noticeText(QStringLiteral("All notes have been removed from Notebook : Trip")));
    // Unlike EmptyNotebook, the command hides the bar again itself.
    EXPECT_EQ(progressBar, (std::vector<bool>{true, false}));
}

TEST_F(NotebookOperationsTest, AFailurePartWayThroughADeleteLeavesEverythingAsItWas) {
    const qint64 nbid = addNotebook(QStringLiteral("Trip"));
    addNoteWithSubRecords(nbid);
    const qint64 failing = addNoteWithSubRecords(nbid);
    addNoteWithSubRecords(nbid);
    ops.SetDefaultNotebook({nbid, QStringLiteral("Trip")});
    struct Case {
        const char* what;
        QString event;
        QString condition;
    };
    // The failure is forced at three depths: partway through the second Note's detail rows, at the
    // Notes themselves, and at the Notebook row, which is removed last.
    const Case cases[] = {
        {"a research row of the second Note", QStringLiteral("BEFORE DELETE ON pelres"),
         QStringLiteral("WHEN OLD.Item = %1").arg(failing)},
        {"the Notes", QStringLiteral("BEFORE DELETE ON pelmar"), QString()},
        {"the Notebook row", QStringLiteral("BEFORE DELETE ON pelcfg"), QString()},
    };
    // The dataset is opened, so the row count checked after each failure shows it was not left
    // emptied.
    dm.tbConfig->open();
    const QString before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failWhen(c.event, c.condition);
        progressBar.clear();
        ui.answer(MessageButton::Yes);
        // The SqlError reaches the caller, yet the snapshot is unchanged and the bar is hidden, so
        // every step before the failure was undone.
        EXPECT_THROW(ops.DeleteNotebook(nbid), SqlError);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(progressBar.back(), false);
        EXPECT_EQ(dm.tbConfig->recordCount(), 1);
        // The trigger is dropped so that the next case can create its own under the same name.
        dm.dBase.exec(QStringLiteral("DROP TRIGGER injected_failure"));
    }
}

// Merging ------------------------------------------------------------------------------------

TEST_F(NotebookOperationsTest, MergingMovesTheNotesAndDeletesTheSource) {
    const qint64 source = addNotebook(QStringLiteral("Trip"));
    const qint64 destination = addNotebook(QStringLiteral("Voyage"));
    const qint64 moved = addNoteWithSubRecords(source);
    addNoteWithSubRecords(destination);
    int choiceChanges = 0;
    // Each change of the chosen source or destination is counted; three are expected in all, the
    // two setters included.
    ops.mergeChoiceChanged = [&] { ++choiceChanges; };
    ops.setMergeSource({source, QStringLiteral("Trip")});
    ops.setMergeDestination({destination, QStringLiteral("Voyage")});
    ui.answer(MessageButton::Yes);

    EXPECT_TRUE(ops.MergeNotebooks());
    // The merge asks its question first, with the source and destination names in angle brackets.
    EXPECT_EQ(ui.messages().at(0).icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages().at(0).text,
              QStringLiteral("Notebook <Trip> is to be merged into <Voyage>\r\n\r\nSelect YES To "
                             "continue or\r\nSelect NO  To cancel the Merge process."));
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Successful"));
    EXPECT_EQ(lastMessage().text,
              noticeText(QStringLiteral("Notebook <Trip> has been merged into <Voyage")));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Voyage")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelmar WHERE NBID = ?"), {destination}),
              2);
    // The detail rows follow their Notes by Item and keep the old Notebook number.
    EXPECT_EQ(count(QStringLiteral("SELECT NBID FROM pelcor WHERE Item = ?"), {moved}), source);
    // Both choices are reset to an empty row once the merge is done.
    EXPECT_EQ(ops.mergeSource().nbid, 0);
    EXPECT_EQ(ops.mergeDestination().nbid, 0);
    EXPECT_EQ(choiceChanges, 3);
    EXPECT_EQ(progressBar, (std::vector<bool>{true, false}));
    // The merge reports only two positions, 80 and then 100.
    EXPECT_EQ(positions, (std::vector<int>{80, 100}));
}

TEST_F(NotebookOperationsTest, MergingNeedsTwoDifferentNotebooksThatExist) {
    const qint64 trip = addNotebook(QStringLiteral("Trip"));
    addNoteWithSubRecords(trip);
    const QString before = snapshot();
    const QString same = QStringLiteral("Source and Destination Notebooks cannot be the same");
    const QString choose = QStringLiteral("Choose both a Source and a Destination Notebook from "
                                          "the list before merging.");
    struct Case {
        const char* what;
        NotebookRow source;
        NotebookRow destination;
        QString notice;
    };
    // Nothing chosen counts as the same Notebook twice. A missing destination, or one whose id no
    // longer exists, asks for both to be chosen from the list.
    const Case cases[] = {
        {"nothing chosen", {}, {}, same},
        {"into itself", {trip, "Trip"}, {trip, "Trip"}, same},
        {"no destination", {trip, "Trip"}, {}, choose},
        {"destination deleted since", {trip, "Trip"}, {99, "Gone"}, choose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ops.setMergeSource(c.source);
        ops.setMergeDestination(c.destination);
        EXPECT_FALSE(ops.MergeNotebooks());
        EXPECT_EQ(lastMessage().caption, QStringLiteral("Input Error"));
        EXPECT_EQ(lastMessage().text, noticeText(c.notice));
        EXPECT_EQ(snapshot(), before);
        // Even a refused merge clears the chosen source.
        EXPECT_EQ(ops.mergeSource().nbid, 0);
    }
}

TEST_F(NotebookOperationsTest, AFailedOrDeclinedMergeLeavesEverythingAsItWas) {
    const qint64 source = addNotebook(QStringLiteral("Trip"));
    const qint64 destination = addNotebook(QStringLiteral("Voyage"));
    addNoteWithSubRecords(source);
    addNoteWithSubRecords(source);
    const QString before = snapshot();
    const auto choose = [&] {
        ops.setMergeSource({source, QStringLiteral("Trip")});
        ops.setMergeDestination({destination, QStringLiteral("Voyage")});
    };

    choose();
    ui.answer(MessageButton::No);
    // A declined merge returns false and changes nothing.
    EXPECT_FALSE(ops.MergeNotebooks());
    EXPECT_EQ(snapshot(), before);

    // The failure comes at the source Notebook's row, after the Notes have been moved, so the
    // unchanged snapshot shows that the move was undone too.
    failWhen(QStringLiteral("BEFORE DELETE ON pelcfg"), QString());
    choose();
    ui.answer(MessageButton::Yes);
    EXPECT_THROW(ops.MergeNotebooks(), SqlError);
    EXPECT_EQ(snapshot(), before);
    // Only the failing attempt showed the bar; the declined one never did.
    EXPECT_EQ(progressBar, (std::vector<bool>{true, false}));
    EXPECT_EQ(ops.mergeSource().nbid, 0);
}

// A Notebook deleted or merged away is no longer the open or the default one, so nothing
// later reads or writes into a Notebook that is not there.
TEST_F(NotebookOperationsTest, ARemovedNotebookIsNeitherOpenNorDefault) {
    // Each removal takes the Notebook to remove and another Notebook, which the merge uses as its
    // destination.
    const std::pair<const char*, std::function<void(qint64 removed, qint64 other)>> removals[] = {
        {"delete",
         [&](qint64 removed, qint64) {
             ui.answer(MessageButton::Yes);
             ASSERT_TRUE(ops.DeleteNotebook(removed));
         }},
        {"merge",
         [&](qint64 removed, qint64 other) {
             ops.setMergeSource({removed, QStringLiteral("Trip")});
             ops.setMergeDestination({other, QStringLiteral("Voyage")});
             ui.answer(MessageButton::Yes);
             ASSERT_TRUE(ops.MergeNotebooks());
         }},
    };
    int removedNotices = 0;
    // One notice is expected from each pass, when the active Notebook is removed; deleting the
    // spare sends none.
    ops.activeNotebookRemoved = [&] { ++removedNotices; };
    for (const auto& [name, remove] : removals) {
        SCOPED_TRACE(name);
        const qint64 trip = addNotebook(QStringLiteral("Trip"));
        // The NBID is added to the name so it stays unique, because the Voyage from the delete
        // pass is still there in the merge pass.
        const qint64 voyage = addNotebook(QStringLiteral("Voyage") + QString::number(trip));
        ops.SetDefaultNotebook({trip, QStringLiteral("Trip")});
        state.ActiveNotebookId = trip;
        remove(trip, voyage);
        EXPECT_EQ(state.ActiveNotebookId, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT DefaultNBID FROM pelsys")), 0);
        // If the system dataset is open, it must show the cleared default as well.
        EXPECT_EQ(dm.tbSys->active() ? dm.tbSys->integer(QStringLiteral("DefaultNBID")) : 0, 0);
        // Removing another Notebook leaves the open one alone.
        state.ActiveNotebookId = voyage;
        const qint64 spare = addNotebook(QStringLiteral("Spare") + QString::number(trip));
        ui.answer(MessageButton::Yes);
        ASSERT_TRUE(ops.DeleteNotebook(spare));
        EXPECT_EQ(state.ActiveNotebookId, voyage);
    }
    EXPECT_EQ(removedNotices, 2);
}

// The sample Notebook ------------------------------------------------------------------------

TEST_F(NotebookOperationsTest, LoadSampleAddsTheSampleNotebookWithEveryDetailLinked) {
    // A Note left without a Notebook must not be drawn into the sample.
    dm.dBase.run(
        QStringLiteral("INSERT INTO pelmar (NBID, Subject, User2) VALUES (0, 'Stray', 1)"));
    // The result is an enum, so a caller can tell a loaded sample from a taken name, a missing
    // archive or a failure.
    ASSERT_EQ(ops.LoadSampleNotebook(), SampleLoadResult::Loaded);
    EXPECT_EQ(lastMessage().text,
              noticeText(QStringLiteral("A new Notebook named SAMPLE has been created")));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Sample")});
    const qint64 nbid = count(QStringLiteral("SELECT NBID FROM pelcfg"));
    // The sample holds 15 Notes, numbered 1 to 15 in User2, and the stray Note stays at NBID 0.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelmar WHERE NBID = ?"), {nbid}), 15);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelmar WHERE NBID = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pelmar WHERE NBID = ? AND User2 BETWEEN 1 "
                                   "AND 15"),
                    {nbid}),
              15);
    for (const char* table : {"pelcor", "pelres", "pelper", "peldoc"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM %1").arg(name)), 8);
        // The left join matches each detail row to its Note by both Item and NBID. An unmatched
        // row leaves m.NBID NULL, which IS NOT the sample's id, so a count of 0 means every detail
        // row belongs to a sample Note and none to the stray.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 d LEFT JOIN pelmar m ON m.Item = "
                                       "d.Item AND m.NBID = d.NBID WHERE m.NBID IS NOT ? OR "
                                       "m.Subject = 'Stray'")
                            .arg(name),
                        {nbid}),
                  0);
    }
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM pelres WHERE checked = 1")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM pelres WHERE checked = 0")), 0);
    EXPECT_GE(count(QStringLiteral("SELECT count(DISTINCT Repository) FROM pelres")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM peldoc WHERE PathName NOT LIKE "
                                   "'HTTPS://%'")),
              0);
    // The temporary tables the load works through are all dropped again.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name LIKE "
                                   "'xpel%'")),
              0);
    EXPECT_EQ(QDir(state.DataDir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_FALSE(ops.NotebookCreateRefused);
    // Checking the sample's pages leaves the database's own range checks on.
    EXPECT_THROW(dm.dBase.run(QStringLiteral("UPDATE pelcfg SET AutoAssign = 2")), SqlError);

    // Loading it again stops at the name.
    const QString before = snapshot();
    // A second load stops at the duplicate name without creating anything, and since it never went
    // through CreateNotebook, the refusal flag stays clear.
    EXPECT_EQ(ops.LoadSampleNotebook(), SampleLoadResult::NameTaken);
    EXPECT_EQ(lastMessage().text, noticeText(duplicateName));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(ops.NotebookCreateRefused);
}

TEST_F(NotebookOperationsTest, TheSampleNotesAreRichTextWithHeadingsListsTablesAndLinks) {
    ASSERT_EQ(ops.LoadSampleNotebook(), SampleLoadResult::Loaded);
    int tables = 0;
    int lists = 0;
    QStringList links;
    for (Statement notes = dm.dBase.prepare(QStringLiteral("SELECT Subject, Details FROM pelmar"));
         notes.next();) {
        SCOPED_TRACE(notes.value(0).toString().toStdString());
        QTextDocument document;
        // Each Note's Details is parsed as RTF into a document, so the checks below look at the
        // rendered text and structure.
        RtfReader::read(notes.value(1).toString(), &document);
        const QString text = document.toPlainText();
        EXPECT_GT(text.size(), 200);
        // None of RTF's control characters may survive into the plain text.
        EXPECT_FALSE(text.contains(u'\\') || text.contains(u'{') || text.contains(u'}'));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Only a list's first item is counted, so each list adds one to the total.
            lists += block.textList() && block.textList()->itemNumber(block) == 0;
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().charFormat().isAnchor())
                    links << fragment.fragment().charFormat().anchorHref();
            }
        }
        // Only top-level frames are checked, each counting as a table if it is a QTextTable.
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            tables += qobject_cast<QTextTable*>(frame) != nullptr;
    }
    EXPECT_GE(tables, 5);
    EXPECT_GE(lists, 6);
    EXPECT_TRUE(links.contains(QStringLiteral("https://prov.vic.gov.au/")));
}

// Writes an archive whose entry names are exactly as given.
void writeRawZip(const QString& path, const QByteArray& name, const QByteArray& data) {
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // A freep of 0 leaves the bytes owned by the caller; data outlives zip_close, which is where
    // libzip reads them.
    zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
    // The entry name is passed unchanged, so a name such as "../sample.db" reaches the archive as
    // written.
    ASSERT_GE(zip_file_add(zip, name.constData(), source, 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

// A load that is killed leaves the unpacked sample behind. It is unpacked under the system's
// temporary folder, which the system clears, never in the data directory: with no folder to be
// made there, the load is refused.
TEST_F(NotebookOperationsTest, TheSampleIsUnpackedUnderTheSystemsTemporaryFolder) {
    // A plain file stands where TMPDIR will point, so no folder can be created inside it.
    const QString blocked = dir.filePath(QStringLiteral("a file, not a folder"));
    QFile(blocked).open(QIODevice::WriteOnly);
    const QByteArray previous = qgetenv("TMPDIR");
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    // Qt takes its temporary path from TMPDIR on Unix, so the load tries to unpack into the
    // blocked path.
    qputenv("TMPDIR", QFile::encodeName(blocked));
    const SampleLoadResult result = ops.LoadSampleNotebook();
    // The environment is restored before any expectation, so a failing check cannot leave TMPDIR
    // pointing at the file.
    if (wasSet)
        qputenv("TMPDIR", previous);
    else
        qunsetenv("TMPDIR");
    EXPECT_EQ(result, SampleLoadResult::Failed);
    EXPECT_TRUE(lastMessage().text.contains(
        QStringLiteral("No temporary folder can be created in ") + blocked))
        << lastMessage().text.toStdString();
    EXPECT_EQ(names(), QStringList());
}

// Writes a sample file whose two Notes share one chain of overflow pages, as a forged file can
// make any number of rows read one long text, each more than the file holds.
void writeNotesSharingPages(const QString& path) {
    qint64 root = 0;
    {
        Database db;
        db.open(path);
        // Large pages, so that both rows start in the table's one page.
        db.exec(QStringLiteral(
            "PRAGMA journal_mode = DELETE; PRAGMA page_size = 65536; VACUUM; CREATE TABLE "
            "xpelmar (Item INTEGER PRIMARY KEY, Category, Subject, Title, RIN, Details, Date, "
            "Source, FileNo, Repository, FId); INSERT INTO xpelmar (Item, Details) VALUES (1, "
            "zeroblob(70000)), (2, zeroblob(70000))"));
        // This is the page number of the table's root, which is also its only leaf page.
        root = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = "
                                        "'xpelmar'"))
                   .toLongLong();
    }
    QByteArray bytes = readFile(path);
    // SQLite stores its integers big-endian.
    const auto u16 = [&](qsizetype at) { return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]); };
    // This reads an SQLite varint: up to eight bytes of seven bits each, continued while the high
    // bit is set, then a ninth byte that gives all eight of its bits.
    const auto varint = [&](qsizetype& at) {
        qint64 value = 0;
        for (int i = 0; i < 8; ++i) {
            const uchar byte = uchar(bytes[at++]);
            value = (value << 7) | (byte & 0x7f);
            if (!(byte & 0x80))
                return value;
        }
        return (value << 8) | uchar(bytes[at++]);
    };
    // A page size of 65536 is written as 1.
    const qsizetype pageSize = u16(16) == 1 ? 65536 : u16(16);
    // The byte at offset 20 holds the reserved space at the end of each page, which is not usable
    // for content.
    const qint64 usable = pageSize - uchar(bytes[20]);
    // Pages are numbered from 1, so the root page begins (root - 1) page sizes into the file.
    const qsizetype page = (root - 1) * pageSize;
    // Where a cell of the leaf page names its first overflow page: after its payload size, row
    // id and the part of the payload kept in the page.
    const auto overflowPointer = [&](int cell) {
        // A leaf table page has an 8-byte header followed by two-byte cell offsets, so cell n's
        // offset is at 8 + 2n.
        qsizetype at = page + u16(page + 8 + 2 * cell);
        const qint64 payload = varint(at);
        varint(at);
        // With 65536-byte pages and no reserved space, most is 65501 and least is 65524 * 32 / 255
        // - 23 = 8199. A payload of just over 70000 bytes gives a kept value equal to the payload
        // itself, which is above most, so 8199 bytes stay in the page and the pointer follows
        // them.
        const qint64 most = usable - 35;
        const qint64 least = (usable - 12) * 32 / 255 - 23;
        const qint64 kept = least + (payload - least) % (usable - 4);
        return at + (kept <= most ? kept : least);
    };
    // The second row's first overflow page is set to the first row's, so both rows read through
    // one chain.
    bytes.replace(overflowPointer(1), 4, bytes.mid(overflowPointer(0), 4));
    // This is the shared helper that writes raw bytes, not the lambda of the same name in the next
    // test.
    writeFile(path, bytes);
}

TEST_F(NotebookOperationsTest, ABadSampleArchiveIsRefusedWithANoticeAndChangesNothing) {
    // The test uses its own program folder, so each case can replace sample.zip without touching
    // the real one.
    const QString program = dir.mkdir(QStringLiteral("program"));
    const QString archive = program + QStringLiteral("/sample.zip");
    state.ProgramDir = state.ResourcesDir = program + QLatin1Char('/');
    // A sample file changed by `sql` before it is zipped again.
    const auto alteredSample = [&](const QString& sql) {
        // The real sample is unpacked into the test directory, changed by the given SQL, and
        // packed into the test's archive again.
        const ExtractedArchive real = extractArchive(
            QStringLiteral(PELMAR_PROGRAM_DIR) + QStringLiteral("sample.zip"), dir.path());
        {
            Database db;
            db.open(real.filePath(QStringLiteral("sample.db")));
            // Setting journal_mode to DELETE leaves no write-ahead files beside sample.db, so the
            // file that is zipped holds every change itself.
            db.exec(sql + QStringLiteral("; PRAGMA journal_mode = DELETE"));
        }
        createArchive(archive, real.folder(), {QStringLiteral("sample.db")});
    };
    // This local writeFile, used in the lambdas below, asserts that the file opened.
    const auto writeFile = [](const QString& path, const QByteArray& data) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    };
    // An archive holding one file of that name and content.
    const QString source = dir.mkdir(QStringLiteral("source"));
    const auto file = [&](const QString& name, const QByteArray& data) {
        writeFile(source + QLatin1Char('/') + name, data);
        createArchive(archive, source, {name});
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        QString problem;
    };
    // Each case writes a different bad archive, and the notice must contain its own text.
    const Case cases[] = {
        {"not a zip", [&] { writeFile(archive, "These are my notes, not an archive."); },
         QStringLiteral("is not a zip archive or is damaged")},
        {"a path outside", [&] { writeRawZip(archive, "../sample.db", "x"); },
         QStringLiteral("leads out of the folder")},
        {"no sample file", [&] { file(QStringLiteral("readme.txt"), "Sample"); },
         QStringLiteral("does not hold sample.db")},
        {"not a database", [&] { file(QStringLiteral("sample.db"), QByteArray(4096, 'x')); },
         QStringLiteral("file is not a database")},
        {"a table missing", [&] { alteredSample(QStringLiteral("DROP TABLE xpeldoc")); },
         QStringLiteral("sample.db has no table xpeldoc.")},
        {"a column missing",
         [&] { alteredSample(QStringLiteral("ALTER TABLE xpelcor DROP COLUMN reply")); },
         QStringLiteral("the table xpelcor of sample.db has no stored column reply.")},
        // A view or a virtual table could compute rows without end from a file of a few
        // kilobytes, and a generated column a value of any size for every row.
        {"a view",
         [&] {
             alteredSample(QStringLiteral("ALTER TABLE xpelmar RENAME TO notes; CREATE VIEW "
                                          "xpelmar AS SELECT * FROM notes"));
         },
         QStringLiteral("xpelmar in sample.db is a view, where a plain table belongs.")},
        {"a virtual table",
         [&] {
             alteredSample(QStringLiteral(
                 "DROP TABLE xpeldoc; CREATE VIRTUAL TABLE xpeldoc USING fts5(nbid, item, xfer, "
                 "document, pathname, fileno, format, comments, user1)"));
         },
         QStringLiteral("xpeldoc in sample.db is a virtual table, where a plain table belongs.")},
        {"a generated column",
         [&] {
             // A generated column of the right name still counts as missing, because only stored
             // columns are accepted.
             alteredSample(QStringLiteral("ALTER TABLE xpelper DROP COLUMN user1; ALTER TABLE "
                                          "xpelper ADD COLUMN user1 AS (hex(zeroblob(1000)))"));
         },
         QStringLiteral("the table xpelper of sample.db has no stored column user1.")},
        {"rows sharing pages",
         [&] {
             const QString forged = dir.mkdir(QStringLiteral("forged"));
             writeNotesSharingPages(forged + QStringLiteral("/sample.db"));
             createArchive(archive, forged, {QStringLiteral("sample.db")});
         },
         QStringLiteral("the table xpelmar of sample.db is damaged (")},
        {"one row too many",
         [&] {
             // The CTE adds just enough rows to bring xpelres to 1001, one over the limit,
             // whatever count the sample started with.
             alteredSample(QStringLiteral(
                 "INSERT INTO xpelres (item) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                 "i + 1 FROM n LIMIT 1001 - (SELECT count(*) FROM xpelres)) SELECT 1 FROM n"));
         },
         QStringLiteral("the table xpelres of sample.db holds 1001 rows; at most 1000 are "
                        "accepted.")},
        {"a detail row without its Note",
         [&] { alteredSample(QStringLiteral("UPDATE xpelres SET item = 99 WHERE rowid = 5")); },
         QStringLiteral("NOT NULL constraint failed")},
    };
    addNoteWithSubRecords(addNotebook(QStringLiteral("Kept")));
    // The dataset is opened, so the row count checked after each case shows it was not reloaded
    // with a sample row.
    dm.tbConfig->open();
    const QString before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        EXPECT_EQ(ops.LoadSampleNotebook(), SampleLoadResult::Failed);
        EXPECT_EQ(lastMessage().icon, MessageIcon::Error);
        EXPECT_EQ(lastMessage().caption, QStringLiteral("File Error"));
        EXPECT_TRUE(
            lastMessage().text.startsWith(QStringLiteral("The Sample data cannot be loaded")));
        EXPECT_TRUE(lastMessage().text.contains(c.problem)) << lastMessage().text.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(dm.tbConfig->recordCount(), 1);
        // No temporary table from a failed load may remain.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")), 0);
        // Nothing extracted stays behind, inside the data directory or beside it.
        for (const QString& name :
             QDir(state.DataDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_TRUE(name.startsWith(QStringLiteral("pelmar.db"))) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sample.db"))));
    }

    // With the archive gone, the load reports the missing file with its own notice and changes
    // nothing.
    QFile::remove(archive);
    EXPECT_EQ(ops.LoadSampleNotebook(), SampleLoadResult::ArchiveMissing);
    EXPECT_EQ(lastMessage().text,
              noticeText(QStringLiteral("The file containing the Sample data cannot be found. "
                                        "\r\nContact Pelmar support for a replacement file.")));
    EXPECT_EQ(snapshot(), before);
}

} // namespace
