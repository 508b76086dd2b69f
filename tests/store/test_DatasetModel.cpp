/*
 * Tests DatasetModel, the Qt item model over a Dataset. It shows only visible fields, takes
 * headers from labels or captions, shows booleans as check states and dates as QDate, and can post
 * edits made through setData. Each test builds a model over the research dataset, which SetUp
 * opens on three rows with ID hidden, and most tests run it under QAbstractItemModelTester in
 * Fatal mode. The last test adds 20000 rows and counts database reads to show that only the pages
 * displayed are fetched.
 */
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "support/RowsRead.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <QDate>

#include <gtest/gtest.h>

namespace {

class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral("CREATE TABLE res (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "REPOSITORY VARCHAR(40), CHECKED BOOLEAN, DATECHK DATE);"
                               "INSERT INTO res (REPOSITORY, CHECKED, DATECHK) VALUES "
                               "('Bath Record Office', 1, '1998-05-04'), ('Kew', 0, NULL), "
                               "('Aberdeen', 0, NULL)"));
        // Rows are listed in ID order: Bath Record Office, then Kew, then Aberdeen.
        research.setTable(QStringLiteral("res"), {QStringLiteral("ID")});
        research.setFields({{QStringLiteral("ID")},
                            {QStringLiteral("repository"), QStringLiteral("Repository")},
                            {QStringLiteral("checked"), QStringLiteral("Checked")},
                            {QStringLiteral("datechk"), QStringLiteral("Date Checked")}});
        research.setHiddenFields({QStringLiteral("ID")});
        research.open();
    }

    TempDir dir;
    Database db;
    Dataset research{db, QStringLiteral("tbRes")};
};

// With ID hidden there are three columns: Repository, Checked and Date Checked. The boolean column
// gives only a check state and no display value. Cells are not editable until setEditable is
// called.
TEST_F(DatasetModelTest, ShowsVisibleFieldsWithLabelsChecksAndDates) {
    DatasetModel model(&research);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Repository"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date Checked"));
    EXPECT_EQ(model.index(0, 1).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.index(1, 1).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_EQ(model.index(0, 2).data().toDate(), QDate(1998, 5, 4));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// The inserted row gets the highest ID and appears last. After "Bath Record Office" is deleted,
// sort(0) orders the remaining rows by Repository in either direction, and closing the dataset
// empties the model.
TEST_F(DatasetModelTest, FollowsInsertsDeletesAndSortingUnderTheTester) {
    DatasetModel model(&research);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    research.insert();
    research.setValue(QStringLiteral("repository"), QStringLiteral("Zeeland Archives"));
    research.post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(3, 0).data().toString(), QStringLiteral("Zeeland Archives"));
    research.first();
    research.deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Aberdeen"));
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Zeeland Archives"));
    research.close();
    EXPECT_EQ(model.rowCount(), 0);
}

// Row 1 is Kew (ID 2). Each setData is posted at once, so the dataset is back in Browse, and the
// date is stored as ISO text.
TEST_F(DatasetModelTest, EditableGridPostsEachChange) {
    DatasetModel model(&research);
    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(model.index(1, 2), QDate(2001, 2, 3)));
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("The National Archives")));
    EXPECT_EQ(research.state(), Dataset::State::Browse);
    Statement row = db.prepare(QStringLiteral("SELECT REPOSITORY, CHECKED, DATECHK FROM res "
                                              "WHERE ID = 2"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("The National Archives"));
    EXPECT_EQ(row.value(1).toInt(), 1);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("2001-02-03"));
}

// setEditableFields limits editing to CHECKED: setData on Repository returns false. setCaption
// overrides only the header of the field it names.
TEST_F(DatasetModelTest, GridCaptionsAndEditableFieldsNarrowWhatTheGridOffers) {
    DatasetModel model(&research);
    model.setEditable(true);
    model.setEditableFields({QStringLiteral("CHECKED")});
    model.setCaption(QStringLiteral("Checked"), QStringLiteral("Seen"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Seen"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Repository"));
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("Elsewhere")));
}

// The 20000 added rows plus the original 3 give 20003. The row at index 20002 is ID 20003, which
// is 'Archive 20000'. Once all ids are read, fetching two distant cells reads at most two 64-row
// pages.
TEST_F(DatasetModelTest, LargeTableReadsOnlyThePagesShown) {
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 20000) INSERT INTO res (REPOSITORY, CHECKED) SELECT "
                           "'Archive ' || i, i % 2 FROM n"));
    research.refresh();
    DatasetModel model(&research);
    ASSERT_TRUE(idleUntilAllRowsRead(research));
    RowReadCounter counter(db);
    EXPECT_EQ(model.rowCount(), 20003);
    EXPECT_EQ(model.index(20002, 0).data().toString(), QStringLiteral("Archive 20000"));
    EXPECT_EQ(model.index(10002, 0).data().toString(), QStringLiteral("Archive 10000"));
    EXPECT_LE(counter.rowsRead(), 2 * 64); // two pages
}

} // namespace
