/*
 * Tests Dataset against a database file created fresh in a temporary directory for each test, with
 * tables note, cor and cgy. Most tests drive the notes dataset through its Browse, Insert and Edit
 * states and then check both what the dataset shows and what plain SQL finds in the table.
 * Master–detail tests link a second Dataset on cor to notes through setMaster and check that it
 * follows the master's moves. The paging tests fill 20000 rows and use RowReadCounter to prove
 * that opening reads only a first page and that the remaining rows arrive in the right order.
 */
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "support/RowsRead.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The members are declared in the order dir, db, notes, so the dataset is built after the database
// it refers to and destroyed before it.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        // The column defaults (NBID 0, CATEGORY 'UNASSIGNED', SUBJECT 'NEW SUBJECT') are the
        // values an inserted row must start with. The AUTOINCREMENT on ITEM is why ITEM stays null
        // until a post.
        db.exec(QStringLiteral(
            "CREATE TABLE note (ITEM INTEGER PRIMARY KEY AUTOINCREMENT, NBID INTEGER NOT NULL "
            "DEFAULT 0, CATEGORY VARCHAR(16) DEFAULT 'UNASSIGNED', SUBJECT VARCHAR(60) DEFAULT "
            "'NEW SUBJECT', TAG BOOLEAN, DONE DATE);"
            "CREATE UNIQUE INDEX note_pk ON note (NBID, ITEM);"
            "CREATE TABLE cor (NBID INTEGER, ITEM INTEGER, NAME VARCHAR(40));"
            "CREATE TABLE cgy (CATEGORY VARCHAR(16) PRIMARY KEY, DESCRIPTION VARCHAR(40));"));
        // The key is NBID then ITEM, and the tests expect rows in that order by default: the row
        // with NBID 2 falls between NBID 1 and NBID 3, and the paging tests find ITEM 20000 last.
        notes.setTable(QStringLiteral("note"), {QStringLiteral("NBID"), QStringLiteral("ITEM")});
        // Given as "Subject", yet the refusal message names 'SUBJECT', so required fields are
        // matched to columns without regard to case and reported under the table's spelling.
        notes.setRequiredFields({QStringLiteral("Subject")});
    }

    // Writes straight to the table, behind the dataset's back; only rows added before open() or a
    // refresh are seen. Returns the ITEM the database assigned.
    qint64 addNote(int nbid, const QString& subject) {
        db.run(QStringLiteral("INSERT INTO note (NBID, SUBJECT) VALUES (?, ?)"), {nbid, subject});
        return db.lastInsertRowId();
    }

    // Reads each row's subject by index through valueAt, in the dataset's current order and
    // filter.
    QStringList subjects(Dataset& ds) {
        QStringList result;
        const int column = ds.fieldIndex(QStringLiteral("subject"));
        for (int row = 0; row < ds.recordCount(); ++row)
            result << ds.valueAt(row, column).toString();
        return result;
    }

    TempDir dir;
    Database db;
    Dataset notes{db, QStringLiteral("tbNote")};
};

// Only one note exists, so the new row gets ITEM 2. With NBID 1 it sorts after the existing row,
// which puts it at recNo 1. The field metadata comes from the declared column types: BOOLEAN gives
// Boolean, and VARCHAR(60) gives size 60.
TEST_F(DatasetTest, NewRowStartsWithTableDefaultsAndPostAppendsIt) {
    addNote(1, QStringLiteral("Baptism of John"));
    notes.open();
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
    notes.insert();
    EXPECT_EQ(notes.state(), Dataset::State::Insert);
    EXPECT_EQ(notes.integer(QStringLiteral("nbid")), 0);
    EXPECT_EQ(notes.text(QStringLiteral("Category")), QStringLiteral("UNASSIGNED"));
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("NEW SUBJECT"));
    EXPECT_TRUE(notes.value(QStringLiteral("ITEM")).isNull());
    notes.setValue(QStringLiteral("NBID"), 1);
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("Census 1851"));
    notes.setValue(QStringLiteral("TAG"), true);
    notes.post();
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
    EXPECT_EQ(notes.recordCount(), 2);
    EXPECT_EQ(notes.recNo(), 1);
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("Census 1851"));
    EXPECT_EQ(notes.integer(QStringLiteral("ITEM")), 2);
    // The true written to TAG reads back as the integer 1.
    EXPECT_EQ(notes.integer(QStringLiteral("TAG")), 1);
    EXPECT_EQ(notes.field(QStringLiteral("tag")).type, FieldType::Boolean);
    EXPECT_EQ(notes.field(QStringLiteral("subject")).size, 60);
}

// After a post, the new row takes its place in the key order instead of being appended at the end,
// and the cursor stays on it.
TEST_F(DatasetTest, NewRowThatSortsInTheMiddleIsFoundAtItsPlace) {
    addNote(1, QStringLiteral("a"));
    addNote(3, QStringLiteral("c"));
    notes.open();
    notes.insert();
    notes.setValue(QStringLiteral("NBID"), 2);
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("b"));
    notes.post();
    EXPECT_EQ(subjects(notes), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(notes.recNo(), 1);
    EXPECT_EQ(notes.text(QStringLiteral("subject")), QStringLiteral("b"));
}

// edit() on an empty dataset turns into an insert. setValue while browsing starts an edit by
// itself, and cancel() restores the posted values.
TEST_F(DatasetTest, EditCancelAndEditingAnEmptyDatasetInserts) {
    notes.open();
    notes.edit();
    EXPECT_EQ(notes.state(), Dataset::State::Insert);
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("first"));
    notes.post();
    notes.edit();
    EXPECT_EQ(notes.state(), Dataset::State::Edit);
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("changed"));
    notes.cancel();
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("first"));
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("auto edit")); // edits itself
    EXPECT_EQ(notes.state(), Dataset::State::Edit);
    notes.post();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUBJECT FROM note")).toString(),
              QStringLiteral("auto edit"));
}

// The required check happens inside post(), before any SQL runs. An empty QString counts as no
// value, and the row stays in Insert so that the user can correct it.
TEST_F(DatasetTest, RequiredFieldIsRefusedBeforeTheDatabaseSeesTheRow) {
    notes.open();
    notes.insert();
    notes.setValue(QStringLiteral("SUBJECT"), QString());
    try {
        notes.post();
        FAIL() << "an empty required field was posted";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'SUBJECT' must have a value"));
    }
    EXPECT_EQ(notes.state(), Dataset::State::Insert);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 0);
}

// With copy on append, the next insert copies the current row's values except the auto-increment
// ITEM. The second insert gets the table defaults again, so the setting applies to one insert
// only.
TEST_F(DatasetTest, CopyOnAppendCopiesAllButTheAutoIncrementOnce) {
    addNote(4, QStringLiteral("Original"));
    notes.open();
    notes.setCopyOnAppend(true);
    notes.insert();
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("Original"));
    EXPECT_EQ(notes.integer(QStringLiteral("NBID")), 4);
    EXPECT_TRUE(notes.value(QStringLiteral("ITEM")).isNull());
    notes.post();
    EXPECT_EQ(notes.recordCount(), 2);
    notes.insert();
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("NEW SUBJECT"));
    notes.cancel();
}

// The filter values contain both quote characters, so they must be bound as parameters for the
// match to succeed. CaseInsensitive folds non-ASCII letters as well (Å and å), while the default
// comparison is exact and matches nothing. Calling setFilter while filtering is on applies the new
// filter at once.
TEST_F(DatasetTest, FiltersBindQuotesAndFoldUnicodeCase) {
    addNote(1, QStringLiteral("O'Brien \"the elder\""));
    addNote(1, QStringLiteral("ÅSTRÖM family"));
    addNote(2, QStringLiteral("other"));
    notes.open();
    notes.setFilter(
        Filter::equals(QStringLiteral("SUBJECT"), QStringLiteral("O'Brien \"the elder\"")));
    notes.setFiltered(true);
    EXPECT_EQ(subjects(notes), QStringList{QStringLiteral("O'Brien \"the elder\"")});
    notes.setFilter(Filter::equals(QStringLiteral("SUBJECT"), QStringLiteral("åström FAMILY"),
                                   Qt::CaseInsensitive));
    EXPECT_EQ(notes.recordCount(), 1);
    notes.setFilter(Filter::equals(QStringLiteral("SUBJECT"), QStringLiteral("åström FAMILY")));
    EXPECT_EQ(notes.recordCount(), 0);
    // && joins two filters, and both must hold. The prefix "o'b" with CaseInsensitive matches
    // "O'Brien".
    notes.setFilter(
        Filter::equals(QStringLiteral("NBID"), 1) &&
        Filter::startsWith(QStringLiteral("SUBJECT"), QStringLiteral("o'b"), Qt::CaseInsensitive));
    EXPECT_EQ(notes.recordCount(), 1);
    // Turning filtering off shows all three rows again, even though the filter is still set.
    notes.setFiltered(false);
    EXPECT_EQ(notes.recordCount(), 3);
}

// Switching the filter on while an edit is pending posts that edit to its own row (NBID 2) first,
// even though the new filter then hides that row.
TEST_F(DatasetTest, ChangingTheFilterWhileEditingPostsTheEditToItsOwnRow) {
    addNote(1, QStringLiteral("a"));
    addNote(2, QStringLiteral("b"));
    notes.open();
    notes.last();
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("b edited"));
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1));
    notes.setFiltered(true);
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
    EXPECT_EQ(subjects(notes), QStringList{QStringLiteral("a")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUBJECT FROM note WHERE NBID = 2")).toString(),
              QStringLiteral("b edited"));
    // An edit that changed nothing is dropped by refresh() without a write, and the state returns
    // to Browse.
    notes.edit(); // unchanged: dropped by a refresh
    notes.refresh();
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
}

// A filter set before open() is applied when the dataset opens.
TEST_F(DatasetTest, PostedRowLeavingTheFilterLeavesTheList) {
    addNote(1, QStringLiteral("a"));
    addNote(1, QStringLiteral("b"));
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1));
    notes.setFiltered(true);
    notes.open();
    notes.edit();
    // Moving the row to NBID 9 takes it out of the filter, so after the post only "b" is listed.
    notes.setValue(QStringLiteral("NBID"), 9);
    notes.post();
    EXPECT_EQ(subjects(notes), QStringList{QStringLiteral("b")});
    notes.insert();
    notes.setValue(QStringLiteral("NBID"), 9);
    notes.post(); // written, but not shown
    EXPECT_EQ(notes.recordCount(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 3);
}

// Each note gets its own cor row keyed by the note's ITEM. The master is opened first, and the
// detail shows only the cor rows whose ITEM matches the master's current ITEM.
TEST_F(DatasetTest, DetailFollowsTheMasterAndInsertTakesItsKey) {
    const qint64 first = addNote(1, QStringLiteral("one"));
    const qint64 second = addNote(1, QStringLiteral("two"));
    db.run(QStringLiteral("INSERT INTO cor VALUES (1, ?, 'Vicar of Bath'), (1, ?, 'Archive')"),
           {first, second});
    Dataset cor(db, QStringLiteral("tbCor"));
    cor.setTable(QStringLiteral("cor"), {QStringLiteral("ITEM")});
    cor.setMaster(&notes, QStringLiteral("ITEM"), QStringLiteral("item"));
    notes.open();
    cor.open();
    ASSERT_EQ(cor.recordCount(), 1);
    EXPECT_EQ(cor.text(QStringLiteral("NAME")), QStringLiteral("Vicar of Bath"));
    notes.next();
    ASSERT_EQ(cor.recordCount(), 1);
    EXPECT_EQ(cor.text(QStringLiteral("NAME")), QStringLiteral("Archive"));
    // An inserted detail row takes the master's current key, here the second note's ITEM.
    cor.insert();
    EXPECT_EQ(cor.integer(QStringLiteral("ITEM")), second);
    cor.setValue(QStringLiteral("NAME"), QStringLiteral("County Record Office"));
    cor.post();
    EXPECT_EQ(cor.recordCount(), 2);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM cor WHERE ITEM = ?"), {second}).toInt(), 2);
    // Editing the master does not requery the details. Inserting a master row, which has no ITEM
    // yet, leaves the detail empty.
    notes.edit();
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("two, edited"));
    EXPECT_EQ(cor.recordCount(), 2);
    notes.cancel();
    notes.insert();
    EXPECT_EQ(cor.recordCount(), 0);
}

// A detail built with setSql is limited to the master's key in the same way as a table detail, and
// setOrder sorts it: of the second note's two entries, "Archive" comes before "Bishop".
TEST_F(DatasetTest, AQueryDetailFollowsTheMasterAndClosesWithIt) {
    const qint64 first = addNote(1, QStringLiteral("one"));
    const qint64 second = addNote(1, QStringLiteral("two"));
    db.run(QStringLiteral("INSERT INTO cor VALUES (1, ?, 'Vicar of Bath'), (1, ?, 'Archive'), "
                          "(1, ?, 'Bishop')"),
           {first, second, second});
    Dataset cor(db, QStringLiteral("qCor"));
    cor.setSql(QStringLiteral("SELECT item, NAME FROM cor"));
    cor.setOrder({QStringLiteral("NAME")});
    cor.setMaster(&notes, QStringLiteral("ITEM"), QStringLiteral("item"));
    notes.open();
    cor.open();
    EXPECT_EQ(cor.recordCount(), 1);
    notes.next();
    ASSERT_EQ(cor.recordCount(), 2);
    EXPECT_EQ(cor.text(QStringLiteral("NAME")), QStringLiteral("Archive"));
    // Closing the master empties the detail that follows it.
    notes.close();
    EXPECT_TRUE(cor.isEmpty());
}

// The detail row is still in Insert when the master moves. It is posted first, under the first
// note's ITEM, and only then does the detail follow the master to the second note, which has no
// entries.
TEST_F(DatasetTest, APendingDetailRowIsPostedBeforeTheDetailsFollowTheMaster) {
    const qint64 first = addNote(1, QStringLiteral("one"));
    addNote(1, QStringLiteral("two"));
    Dataset cor(db, QStringLiteral("tbCor"));
    cor.setTable(QStringLiteral("cor"), {QStringLiteral("ITEM")});
    cor.setMaster(&notes, QStringLiteral("ITEM"), QStringLiteral("item"));
    notes.open();
    cor.open();
    cor.insert();
    cor.setValue(QStringLiteral("NAME"), QStringLiteral("Vicar of Bath"));
    notes.next();
    EXPECT_EQ(cor.state(), Dataset::State::Browse);
    EXPECT_EQ(cor.recordCount(), 0); // the second Note's entries
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT ITEM FROM cor WHERE NAME = 'Vicar of Bath'")).toLongLong(),
        first);
}

// Each entry in setFields gives a name, an optional label and optionally a Lookup. CategoryText
// shows the DESCRIPTION of the cgy row whose CATEGORY matches the note's Category.
TEST_F(DatasetTest, LookupFieldsShowTheOtherTablesValue) {
    db.exec(QStringLiteral("INSERT INTO cgy VALUES ('CENSUS', 'Census returns')"));
    addNote(1, QStringLiteral("x"));
    db.exec(QStringLiteral("UPDATE note SET CATEGORY = 'CENSUS'"));
    notes.setFields({{QStringLiteral("ITEM")},
                     {QStringLiteral("Subject"), QStringLiteral("Topic")},
                     {QStringLiteral("Category")},
                     {QStringLiteral("CategoryText"), QString(),
                      Field::Lookup{QStringLiteral("cgy"), QStringLiteral("CATEGORY"),
                                    QStringLiteral("DESCRIPTION"), QStringLiteral("CATEGORY")}}});
    // Hidden fields are still read but are marked not visible. Field names in every call here
    // match without regard to case.
    notes.setHiddenFields({QStringLiteral("item")});
    notes.open();
    EXPECT_EQ(notes.text(QStringLiteral("categorytext")), QStringLiteral("Census returns"));
    EXPECT_EQ(notes.field(QStringLiteral("subject")).label(), QStringLiteral("Topic"));
    EXPECT_FALSE(notes.field(QStringLiteral("ITEM")).visible);
    // A lookup field is computed from another table, so a write to it is refused.
    EXPECT_THROW(notes.setValue(QStringLiteral("categorytext"), QStringLiteral("x")), DatasetError);
}

// onPostError receives the database error from a failed post. Here isDuplicateKey holds, so
// reported becomes 1; a count of 100 would mean another kind of error. Throwing PostRefused from
// the rule replaces the SqlError and leaves the row in Insert.
TEST_F(DatasetTest, PostErrorRuleCanRefuseWithItsOwnNoticeAndKeepTheRowInEdit) {
    Dataset cgy(db, QStringLiteral("tbCgy"));
    cgy.setTable(QStringLiteral("cgy"), {QStringLiteral("CATEGORY")});
    int reported = 0;
    cgy.onPostError = [&](Dataset&, const SqlError& e) {
        reported += e.isDuplicateKey() ? 1 : 100;
        throw PostRefused(QStringLiteral("Duplicate Category"), QStringLiteral("exists"));
    };
    cgy.open();
    cgy.insert();
    cgy.setValue(QStringLiteral("CATEGORY"), QStringLiteral("BIRTH"));
    cgy.post();
    cgy.insert();
    cgy.setValue(QStringLiteral("CATEGORY"), QStringLiteral("BIRTH"));
    EXPECT_THROW(cgy.post(), PostRefused);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(cgy.state(), Dataset::State::Insert);
    cgy.cancel();
    EXPECT_EQ(cgy.recordCount(), 1);
    // Without the rule, the duplicate key comes out of post() as a raw SqlError.
    cgy.onPostError = nullptr;
    cgy.insert();
    cgy.setValue(QStringLiteral("CATEGORY"), QStringLiteral("BIRTH"));
    EXPECT_THROW(cgy.post(), SqlError);
}

// After a post that failed, the row stays current: every way of leaving it is refused until
// the user saves or cancels, and the edit can never be written over another row.
TEST_F(DatasetTest, ARowWhosePostFailedCannotBeLeft) {
    // The unique index on SUBJECT makes "alpha" a duplicate, so every implicit post of the edited
    // row fails and the rule turns the failure into PostRefused.
    db.exec(QStringLiteral("CREATE UNIQUE INDEX note_subject ON note (SUBJECT)"));
    for (const char* subject : {"alpha", "bravo", "charlie"})
        addNote(1, QString::fromLatin1(subject));
    notes.onPostError = [](Dataset&, const SqlError&) {
        throw PostRefused(QStringLiteral("Input Error"), QStringLiteral("The subject exists."));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> leaves = {
        {"next", [&] { notes.next(); }},
        {"prior", [&] { notes.prior(); }},
        {"first", [&] { notes.first(); }},
        {"setRecNo", [&] { notes.setRecNo(2); }},
        {"locate", [&] { notes.locate(QStringLiteral("SUBJECT"), QStringLiteral("charlie")); }},
        {"filter", [&] { notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1)); }},
        {"refresh", [&] { notes.refresh(); }},
        {"insert", [&] { notes.insert(); }},
    };
    notes.open();
    // Filtering is on (with no filter set yet) so that the "filter" leave really re-applies a
    // filter instead of only storing it.
    notes.setFiltered(true);
    // Each pass starts an edit on row 1, tries one way of leaving it, checks that the dataset is
    // still on that row in Edit, and then posts a unique subject so the next pass starts from
    // Browse. Row 1 stays the second note because the order is by key, not by subject.
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        notes.setRecNo(1); // bravo
        notes.edit();
        notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("alpha"));
        EXPECT_THROW(leave(), PostRefused);
        EXPECT_EQ(notes.state(), Dataset::State::Edit);
        EXPECT_EQ(notes.recNo(), 1);
        notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("bravo, edited"));
        notes.post();
    }
    EXPECT_EQ(subjects(notes), (QStringList{"alpha", "bravo, edited", "charlie"}));
}

// A new row whose only values came from the program, through insert's argument, counts as
// unmodified and is dropped when the cursor leaves it. Once the user types into it, leaving it
// posts it.
TEST_F(DatasetTest, ANewRowNobodyTypedIntoIsDroppedWhenLeft) {
    addNote(1, QStringLiteral("alpha"));
    addNote(1, QStringLiteral("bravo"));
    notes.open();
    // The program's own values for the row are where it starts, not a change.
    notes.insert({{QStringLiteral("NBID"), 1}});
    EXPECT_EQ(notes.integer(QStringLiteral("NBID")), 1);
    EXPECT_FALSE(notes.modified());
    notes.first();
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
    EXPECT_EQ(notes.recordCount(), 2);
    // Typing into it makes it worth keeping.
    notes.insert({{QStringLiteral("NBID"), 1}});
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("charlie"));
    notes.first();
    EXPECT_EQ(subjects(notes), (QStringList{"alpha", "bravo", "charlie"}));
    // An edit that changed nothing writes nothing.
    notes.edit();
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("alpha"));
    notes.next();
    EXPECT_EQ(notes.state(), Dataset::State::Browse);
    // A field name that does not exist in insert's initial values is refused with DatasetError.
    EXPECT_THROW(notes.insert({{QStringLiteral("NOSUCH"), 1}}), DatasetError);
}

// Before the master moves, it posts the detail's pending row. When that post fails (NAME is
// required), the error comes out of notes.next(), the master stays on row 0 and the detail row
// stays in Insert.
TEST_F(DatasetTest, ADetailRowThatCannotBeStoredKeepsTheMasterWhereItIs) {
    addNote(1, QStringLiteral("one"));
    addNote(1, QStringLiteral("two"));
    Dataset cor(db, QStringLiteral("tbCor"));
    cor.setTable(QStringLiteral("cor"), {QStringLiteral("ITEM")});
    cor.setMaster(&notes, QStringLiteral("ITEM"), QStringLiteral("item"));
    cor.setRequiredFields({QStringLiteral("NAME")});
    notes.open();
    cor.open();
    cor.insert();
    // The row must count as modified; otherwise it would be dropped on leaving rather than posted,
    // and nothing would fail.
    cor.setValue(QStringLiteral("NBID"), 7); // a change, but without the required name
    EXPECT_THROW(notes.next(), DatasetError);
    EXPECT_EQ(notes.recNo(), 0);
    EXPECT_EQ(cor.state(), Dataset::State::Insert);
    cor.cancel();
    notes.next();
    EXPECT_EQ(notes.recNo(), 1);
}

// A unique index lets several NULLs through but not two equal texts. So the second post succeeds
// only because the emptied description is stored as NULL, not as an empty string.
TEST_F(DatasetTest, AnEmptiedTextIsStoredAsNoValue) {
    db.exec(QStringLiteral("CREATE UNIQUE INDEX cgy_description ON cgy (DESCRIPTION)"));
    Dataset cgy(db, QStringLiteral("tbCgy"));
    cgy.setTable(QStringLiteral("cgy"), {QStringLiteral("CATEGORY")});
    cgy.open();
    for (const char* category : {"BIRTH", "DEATH"}) {
        cgy.insert();
        cgy.setValue(QStringLiteral("CATEGORY"), QString::fromLatin1(category));
        cgy.setValue(QStringLiteral("DESCRIPTION"), QStringLiteral("typed"));
        cgy.setValue(QStringLiteral("DESCRIPTION"), QString(QLatin1String("")));
        cgy.post();
    }
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM cgy WHERE DESCRIPTION IS NULL")).toInt(), 2);
}

TEST_F(DatasetTest, NavigationLocateAndDelete) {
    for (const char* s : {"a", "b", "c"})
        addNote(1, QString::fromLatin1(s));
    notes.open();
    // At open the cursor is on the first row, where bof() holds; last() sets eof(). next() on the
    // last row stays at row 2.
    EXPECT_TRUE(notes.bof());
    notes.last();
    EXPECT_TRUE(notes.eof());
    notes.next();
    EXPECT_EQ(notes.recNo(), 2);
    EXPECT_TRUE(notes.locate(QStringLiteral("subject"), QStringLiteral("b")));
    EXPECT_EQ(notes.recNo(), 1);
    // A locate that finds nothing returns false and keeps the cursor where it was.
    EXPECT_FALSE(notes.locate(QStringLiteral("subject"), QStringLiteral("zzz")));
    EXPECT_EQ(notes.recNo(), 1);
    EXPECT_TRUE(notes.locate(
        Filter::startsWith(QStringLiteral("SUBJECT"), QStringLiteral("C"), Qt::CaseInsensitive)));
    EXPECT_EQ(notes.recNo(), 2);
    notes.setRecNo(1);
    // Deleting row 1 ("b") leaves the cursor on the row that followed it, "c". Two more deletes
    // empty the dataset, which then reports recNo -1, and one more delete is refused.
    notes.deleteRecord();
    EXPECT_EQ(subjects(notes), (QStringList{"a", "c"}));
    EXPECT_EQ(notes.text(QStringLiteral("subject")), QStringLiteral("c"));
    notes.deleteRecord();
    notes.deleteRecord();
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(notes.recNo(), -1);
    EXPECT_THROW(notes.deleteRecord(), DatasetError);
}

// Every statement in the SQL is run, so both inserts reach cgy, and the rows shown are those of
// the final SELECT.
TEST_F(DatasetTest, QueryRunsEveryStatementAndKeepsTheLastResult) {
    Dataset misc(db, QStringLiteral("dqMisc"));
    misc.setSql(QStringLiteral("INSERT INTO cgy VALUES ('A', 'x'); INSERT INTO cgy VALUES ('B', "
                               "'y'); SELECT CATEGORY, DESCRIPTION FROM cgy ORDER BY 1"));
    misc.open();
    ASSERT_EQ(misc.recordCount(), 2);
    EXPECT_EQ(misc.text(QStringLiteral("description")), QStringLiteral("x"));
    misc.next();
    EXPECT_EQ(misc.text(QStringLiteral("category")), QStringLiteral("B"));
    // A dataset opened from SQL cannot be edited.
    EXPECT_THROW(misc.edit(), DatasetError);
    // Reopening with new SQL replaces the fields: all six columns of note appear even though no
    // rows exist.
    misc.setSql(QStringLiteral("SELECT * FROM note"));
    misc.open();
    EXPECT_TRUE(misc.isEmpty());
    EXPECT_EQ(misc.fields().size(), 6u);
}

// Columns that come from a table keep that table's declared types even under an alias (DONE AS
// CHECKED_ON). The constant 'Y' has no table column, so it is Text.
TEST_F(DatasetTest, QueryColumnsReadFromATableTakeItsTypes) {
    Dataset list(db, QStringLiteral("dqView"));
    list.setSql(QStringLiteral("SELECT n.TAG, n.DONE AS CHECKED_ON, n.ITEM, 'Y' AS SHOWN FROM "
                               "note n"));
    list.open();
    std::vector<FieldType> types;
    for (const Field& f : list.fields())
        types.push_back(f.type);
    EXPECT_EQ(types, std::vector<FieldType>({FieldType::Boolean, FieldType::Date,
                                             FieldType::Integer, FieldType::Text}));
}

// setOrder with true sorts descending by SUBJECT. A new "0" sorts below "a", so after its post it
// is placed last.
TEST_F(DatasetTest, SortingReordersInTheDatabase) {
    for (const char* s : {"b", "c", "a"})
        addNote(1, QString::fromLatin1(s));
    notes.open();
    notes.setOrder({QStringLiteral("SUBJECT")}, true);
    EXPECT_EQ(subjects(notes), (QStringList{"c", "b", "a"}));
    notes.insert();
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("0"));
    notes.post();
    EXPECT_EQ(subjects(notes), (QStringList{"c", "b", "a", "0"}));
}

// dataChanged must fire for the move, the edit and the post, hence at least 3. Further signals are
// allowed.
TEST_F(DatasetTest, DataChangeFollowsMovesAndEdits) {
    addNote(1, QStringLiteral("a"));
    addNote(1, QStringLiteral("b"));
    notes.open();
    QSignalSpy changes(&notes, &Dataset::dataChanged);
    notes.next();
    notes.setValue(QStringLiteral("subject"), QStringLiteral("x"));
    notes.post();
    EXPECT_GE(changes.count(), 3);
}

// Large lists open on their first page: the ids of the rest are read while the program is idle
// (or at once when a command needs them), continuing from the last row read by its key where the
// order has no empty value, else by the count of rows read.
class DatasetPagingTest : public DatasetTest {
protected:
    // Matches the upper bound of the recursive insert in SetUp.
    static constexpr int count = 20000;

    void SetUp() override {
        DatasetTest::SetUp();
        // Subjects repeat and every seventh category is empty, so that orders have ties and NULLs.
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO note (NBID, CATEGORY, SUBJECT) SELECT i % 3, CASE WHEN i % 7 = 0 THEN "
            "NULL ELSE 'C' || (i % 5) END, 'S' || (i % 11) FROM n"));
    }

    // Gives the expected id order straight from SQL, to be compared with the dataset's rows.
    std::vector<qint64> idsInOrder(const QString& orderBy) {
        std::vector<qint64> ids;
        Statement select = db.prepare(QStringLiteral("SELECT ITEM FROM note ORDER BY ") + orderBy);
        while (select.next())
            ids.push_back(select.int64(0));
        return ids;
    }

    // Collects the row ids in the dataset's order, one per row.
    std::vector<qint64> datasetIds(Dataset& ds) {
        std::vector<qint64> ids;
        for (int row = 0; row < ds.recordCount(); ++row)
            ids.push_back(ds.rowIdAt(row));
        return ids;
    }
};

TEST_F(DatasetPagingTest, OpensOnItsFirstPageAndReadsTheRestWhileIdleInOrder) {
    struct Case {
        QStringList order;
        bool descending;
        QString sql;
    };
    // Each case pairs a dataset order with the SQL that should give the same ids. ITEM is always
    // added last as a tie-breaker, in the same direction. The CATEGORY cases contain NULLs, so
    // they continue by the count of rows read, while the others continue from the last row's key.
    const Case cases[] = {
        {{QStringLiteral("NBID"), QStringLiteral("ITEM")}, false, QStringLiteral("NBID, ITEM")},
        {{QStringLiteral("NBID")}, true, QStringLiteral("NBID DESC, ITEM DESC")},
        {{QStringLiteral("CATEGORY"), QStringLiteral("SUBJECT")},
         false,
         QStringLiteral("CATEGORY, SUBJECT, ITEM")},
        {{QStringLiteral("CATEGORY")}, true, QStringLiteral("CATEGORY DESC, ITEM DESC")},
    };
    for (const Case& c : cases) {
        notes.close();
        notes.setOrder(c.order, c.descending);
        // The counter is created after close() and setOrder, so it counts only what open() reads.
        RowReadCounter counter(db);
        notes.open();
        // The first page's ids and the table's description.
        EXPECT_LT(counter.rowsRead(), 300) << c.sql.toStdString();
        EXPECT_FALSE(notes.allRowsRead());
        // A row deleted among those shown before the rest is read is neither read again nor
        // makes another row go missing.
        notes.setRecNo(3);
        // The row deleted while the rest is still unread is missing from both the dataset and the
        // SQL list, so equal lists prove that no row was read twice and none was lost.
        notes.deleteRecord();
        ASSERT_TRUE(idleUntilAllRowsRead(notes));
        EXPECT_EQ(datasetIds(notes), idsInOrder(c.sql)) << c.sql.toStdString();
    }
}

// A page of rows in the table's own order (read by one range of row ids): a row deleted behind
// the dataset's back reads as empty in its place, and its neighbours keep theirs.
TEST_F(DatasetPagingTest, APageInTheTablesOwnOrderKeepsEachRowInItsPlace) {
    // In ITEM order, row index n holds ITEM n+1, so row 68 is ITEM 69, whose subject is 'S' || (69
    // % 11) = S3. Likewise ITEM 71 gives S5 and ITEM 128 gives S7.
    notes.setOrder({QStringLiteral("ITEM")});
    notes.open();
    db.exec(QStringLiteral("DELETE FROM note WHERE ITEM = 70"));
    const int subject = notes.fieldIndex(QStringLiteral("SUBJECT"));
    RowReadCounter counter(db);
    EXPECT_EQ(notes.valueAt(68, subject).toString(), QStringLiteral("S3"));  // ITEM 69
    EXPECT_TRUE(notes.valueAt(69, subject).isNull());                        // ITEM 70, gone
    EXPECT_EQ(notes.valueAt(70, subject).toString(), QStringLiteral("S5"));  // ITEM 71
    EXPECT_EQ(notes.valueAt(127, subject).toString(), QStringLiteral("S7")); // ITEM 128
    // Reading row 68 loads the 64-row page from row 64 to row 127 in one ranged read. With ITEM 70
    // deleted, 63 rows come back.
    EXPECT_EQ(counter.rowsRead(), 63); // the page of rows 64 to 127, less the deleted one
}

TEST_F(DatasetPagingTest, CommandsThatNeedRowsNotReadYetReadThem) {
    notes.open();
    ASSERT_FALSE(notes.allRowsRead());
    // last() has to read every remaining id first. ITEM 20000 is last because 20000 % 3 = 2 and it
    // is the highest ITEM in NBID 2.
    notes.last();
    EXPECT_EQ(notes.recNo(), count - 1);
    EXPECT_EQ(notes.integer(QStringLiteral("ITEM")), 20000); // the last of Notebook 2
    notes.close();

    notes.open();
    // locate must search rows not read yet to find ITEM 19999.
    ASSERT_TRUE(notes.locate(Filter::equals(QStringLiteral("ITEM"), 19999)));
    EXPECT_EQ(notes.integer(QStringLiteral("ITEM")), 19999);
    notes.close();

    // A new row is found at its place among rows that were not read yet.
    notes.open();
    notes.insert({{QStringLiteral("NBID"), 1}});
    notes.setValue(QStringLiteral("SUBJECT"), QStringLiteral("New"));
    notes.post();
    EXPECT_EQ(notes.text(QStringLiteral("SUBJECT")), QStringLiteral("New"));
    // NBID 0 holds 6666 rows (every multiple of 3 up to 19998) and NBID 1 holds 6667. The new
    // row's ITEM 20001 is the highest in NBID 1, so it lands at index 6666 + 6667 = 13333.
    EXPECT_EQ(notes.recNo(), 6666 + 6667); // after Notebooks 0 and 1, before Notebook 2
}

// The model must report the rows as they are read. The Fatal tester checks every row insertion it
// announces. Row count-1 is ITEM 20000, whose subject is S(20000 % 11) = S2.
TEST_F(DatasetPagingTest, AModelFollowsTheRowsAsTheyAreRead) {
    notes.open();
    DatasetModel model(&notes);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_LT(model.rowCount(), count);
    ASSERT_TRUE(idleUntilAllRowsRead(notes));
    EXPECT_EQ(model.rowCount(), count);
    const int subject = model.columnOf(QStringLiteral("SUBJECT"));
    EXPECT_EQ(model.index(count - 1, subject).data().toString(), QStringLiteral("S2")); // 20000
}

} // namespace
