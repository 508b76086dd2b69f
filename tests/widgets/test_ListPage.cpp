/*
 * Tests ListPage, a grid page built from a description given with designated initializers over a
 * Dataset. A page either runs its parameterised SQL through a query dataset with run(), or shows a
 * table dataset that is already open. The fixture seeds three rows, two of type Book and one Map,
 * which each test filters or sorts. The checks cover the widget names and column titles, widths
 * and visibility, and which cells can be edited. They also cover the context menu layout and the
 * View action fired by Enter and double-click, which moves the dataset to that row.
 */
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/ListPage.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small table of sources, listed through a query or as a table.
class ListPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral("CREATE TABLE src (SID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "TYPE VARCHAR(20), TITLE VARCHAR(80), NOTES TEXT)"));
        // split keeps empty parts, so "Map|Kew|" gives three parts and Kew is stored with an empty
        // NOTES string.
        for (const char* row : {"Book|Bath parish|Baptisms", "Map|Kew|", "Book|Aberdeen|"}) {
            const QStringList parts = QString::fromLatin1(row).split(QLatin1Char('|'));
            db.run(QStringLiteral("INSERT INTO src (TYPE, TITLE, NOTES) VALUES (?, ?, ?)"),
                   {parts[0], parts[1], parts[2]});
        }
    }

    // Separators are listed as "-" and other actions by object name, so menus can be compared as a
    // list of names.
    static QStringList menuEntries(QMenu& menu) {
        QStringList entries;
        for (QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return entries;
    }

    // Rows are read in model order, so the result shows the query's filter and the page's sort as
    // displayed.
    static QStringList column(DataGrid& grid, const QString& field) {
        const DatasetModel& model = *grid.model();
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, model.columnOf(field)).data().toString();
        return texts;
    }

    TempDir dir;
    Database db;
    // query serves the SQL pages and table the table page; both work on the same database.
    Dataset query{db, QStringLiteral("dqSources")};
    Dataset table{db, QStringLiteral("tbSources")};
    ScriptedInteraction ui;
    QAction view{QStringLiteral("View Source")};
    QAction extra{QStringLiteral("Print")};
};

TEST_F(ListPageTest, AQueryPageRunsItsSqlAndIsBuiltAsDescribed) {
    view.setObjectName(QStringLiteral("SelectSource"));
    extra.setObjectName(QStringLiteral("PrintSource"));
    // The expected menu puts the tool entries first, then a separator, the preview action, the
    // extra actions, another separator and the View action last.
    ListPage page({.name = "gvSources",
                   .dataset = &query,
                   .sql = QStringLiteral("SELECT SID, TITLE, NOTES FROM src WHERE TYPE = ?"),
                   .columns = {{"SID"}, {"TITLE", "Title"}, {"NOTES", "Notes"}},
                   .hidden = {"SID"},
                   .wide = {{"TITLE", 50}},
                   .preview = ListPreview{"SourceNotes", "NOTES", 4, QStringLiteral("Show Notes"),
                                          QStringLiteral("Hide Notes")},
                   .menu = "puSources",
                   .tools = {.groupBox = "SourceGroupBox", .cellSelection = "SourceEnableCell"},
                   .actions = {&extra, nullptr},
                   .viewAction = &view});
    page.resize(600, 300);
    page.show();
    // "Book" binds to the one ? in the SQL, keeping Bath parish and Aberdeen and leaving out the
    // Map row.
    page.run({QStringLiteral("Book")});

    EXPECT_EQ(page.objectName(), QStringLiteral("gvSources"));
    EXPECT_EQ(page.view()->objectName(), QStringLiteral("gvSourcesTv"));
    EXPECT_EQ(column(page, QStringLiteral("TITLE")), (QStringList{"Bath parish", "Aberdeen"}));
    const DatasetModel& model = *page.model();
    EXPECT_EQ(model.headerData(model.columnOf(QStringLiteral("TITLE")), Qt::Horizontal),
              QStringLiteral("Title"));
    EXPECT_FALSE(page.isColumnVisible(QStringLiteral("SID")));
    // A wide entry of 50 gives the column 50 average character widths of the view's font.
    EXPECT_EQ(page.view()->columnWidth(model.columnOf(QStringLiteral("TITLE"))),
              page.view()->fontMetrics().averageCharWidth() * 50);
    // No editable fields are listed, so the page's cells are read-only.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(page.view()->toolTip(),
              QStringLiteral("Double click on row to select or press right mouse button for "
                             "options"));
    EXPECT_EQ(page.previewAction()->text(), QStringLiteral("Show Notes"));
    ASSERT_NE(page.menu(), nullptr);
    EXPECT_EQ(page.menu()->objectName(), QStringLiteral("puSources"));
    EXPECT_EQ(menuEntries(*page.menu()),
              (QStringList{"SourceGroupBox", "SourceEnableCell", "-", "SourceNotes", "PrintSource",
                           "-", "SelectSource"}));

    // A double-click and Enter both run the View action, on the row they are on.
    QSignalSpy viewed(&view, &QAction::triggered);
    // Return fires View on the current row. The single click then only moves to row 1 (Aberdeen),
    // and the double-click fires View again, for 2 triggers in all. The query dataset follows the
    // grid, so it ends on Aberdeen.
    QTest::keyClick(page.view(), Qt::Key_Return);
    const QRect cell = page.view()->visualRect(model.index(1, 1));
    QTest::mouseClick(page.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(page.view()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(viewed.size(), 2);
    EXPECT_EQ(query.text(QStringLiteral("TITLE")), QStringLiteral("Aberdeen"));
}

// The columns are designed when the query first knows them; what the user changes afterwards
// stays as the query runs again.
TEST_F(ListPageTest, HiddenColumnsAreHiddenOnceAndTheUserMayShowThemAgain) {
    // With no menu in the description the page has none.
    ListPage page({.name = "gvSources",
                   .dataset = &query,
                   .sql = QStringLiteral("SELECT SID, TITLE FROM src WHERE TYPE = ?"),
                   .hidden = {"SID"}});
    EXPECT_EQ(page.menu(), nullptr);
    page.run({QStringLiteral("Map")});
    EXPECT_FALSE(page.isColumnVisible(QStringLiteral("SID")));
    // After the user shows SID, running the query again keeps it shown, so the hidden list is
    // applied only the first time.
    page.setColumnVisible(QStringLiteral("SID"), true);
    page.run({QStringLiteral("Book")});
    EXPECT_TRUE(page.isColumnVisible(QStringLiteral("SID")));
    EXPECT_EQ(column(page, QStringLiteral("TITLE")), (QStringList{"Bath parish", "Aberdeen"}));
}

// The table page has no SQL and shows the dataset as opened, sorted by TITLE: Aberdeen, Bath
// parish, Kew.
TEST_F(ListPageTest, ATablePageSortsEditsOnlyItsEditableFieldsAndMayGoWithoutHeader) {
    table.setTable(QStringLiteral("src"));
    table.open();
    ListPage page({.name = "gvTitles",
                   .viewName = "gvTitlesView",
                   .dataset = &table,
                   .columns = {{"TYPE"}, {"TITLE"}},
                   .editable = {"TYPE"},
                   .sortColumn = "TITLE",
                   .header = false,
                   .hint = QStringLiteral("Double click on row to select")});
    EXPECT_EQ(page.view()->objectName(), QStringLiteral("gvTitlesView"));
    EXPECT_EQ(column(page, QStringLiteral("TITLE")),
              (QStringList{"Aberdeen", "Bath parish", "Kew"}));
    EXPECT_TRUE(page.view()->horizontalHeader()->isHidden());
    EXPECT_TRUE(page.view()->horizontalHeader()->stretchLastSection());
    DatasetModel& model = *page.model();
    EXPECT_FALSE(model.flags(model.index(0, model.columnOf(QStringLiteral("TITLE")))) &
                 Qt::ItemIsEditable);
    // After sorting, row 2 is Kew. The database check that follows, with no explicit post, shows
    // the edit is written straight through.
    EXPECT_TRUE(model.setData(model.index(2, model.columnOf(QStringLiteral("TYPE"))),
                              QStringLiteral("Chart")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TYPE FROM src WHERE TITLE = 'Kew'")),
              QStringLiteral("Chart"));
}

} // namespace
