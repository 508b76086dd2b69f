/*
 * Checks DataGrid, the table view bound to a Dataset over a SQLite table or query. It covers the
 * current row kept in step both ways, sorting done by the database, typed search, grouping bands,
 * previews, the filter panel, toggle captions, cell copying, the header menu and system settings.
 * The fixture creates a src table and opens it as a Dataset with captions and SID hidden. Results
 * are checked through the model, the view and direct SQL, and one test counts rows read to show
 * that large lists are read only as far as needed.
 */
#include "store/AppState.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "support/RowsRead.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DataGridTest : public ::testing::Test {
protected:
    // Each test gets its own database in a fresh temporary folder; SID autoincrements, so rows
    // added in order get SIDs 1, 2, 3.
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral(
            "CREATE TABLE src (SID INTEGER PRIMARY KEY AUTOINCREMENT, TYPE VARCHAR(20), "
            "TITLE VARCHAR(80), NOTES TEXT, ONFILE BOOLEAN)"));
    }

    // Each string is TYPE|TITLE|NOTES; QStringList::value gives a default QString for a missing
    // part, and ONFILE is never set.
    void addRows(const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList parts = row.split(QLatin1Char('|'));
            db.run(QStringLiteral("INSERT INTO src (TYPE, TITLE, NOTES) VALUES (?, ?, ?)"),
                   {parts.value(0), parts.value(1), parts.value(2)});
        }
    }

    // A table of `count` sources in five types, as large lists are.
    void addManyRows(int count) {
        // One transaction around the inserts keeps 20000 rows quick to write instead of committing
        // each insert alone.
        db.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < count; ++i) {
            db.run(QStringLiteral("INSERT INTO src (TYPE, TITLE, NOTES) VALUES (?, ?, ?)"),
                   {QStringLiteral("Type %1").arg(i % 5), QStringLiteral("Title %1").arg(i),
                    QStringLiteral("Notes of source %1").arg(i)});
        }
        db.exec(QStringLiteral("COMMIT"));
    }

    // Order defaults to TITLE. SID has no caption and is hidden, so the grid opens without it.
    void openSources(const QStringList& order = {QStringLiteral("TITLE")}) {
        sources.setTable(QStringLiteral("src"), order);
        sources.setFields({{QStringLiteral("SID")},
                           {QStringLiteral("TYPE"), QStringLiteral("Source Type")},
                           {QStringLiteral("TITLE"), QStringLiteral("Title")},
                           {QStringLiteral("NOTES"), QStringLiteral("Notes")},
                           {QStringLiteral("ONFILE"), QStringLiteral("On File")}});
        sources.setHiddenFields({QStringLiteral("SID")});
        sources.open();
    }

    QString title() const { return sources.text(QStringLiteral("TITLE")); }

    // Finds a field's header section in viewport coordinates through the model's column for that
    // field, so a click can land at its centre.
    QRect headerSection(DataGrid& grid, const QString& field) {
        QHeaderView* header = grid.view()->horizontalHeader();
        const int column = grid.model()->columnOf(field);
        return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                     header->height());
    }

    TempDir dir;
    Database db;
    Dataset sources{db, QStringLiteral("tbSource")};
    ScriptedInteraction ui;
};

TEST_F(DataGridTest, CurrentRowFollowsTheDatasetBothWaysAndReportsEnterAndDoubleClick) {
    addRows({"Book|Bath parish", "Map|Kew", "Book|Aberdeen"});
    // Ordered by SID, the rows keep insertion order: Bath parish, Kew, Aberdeen at rows 0 to 2.
    openSources({QStringLiteral("SID")});
    DataGrid grid;
    grid.setDataset(&sources);
    grid.resize(500, 300);
    grid.show();
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("SID")));
    EXPECT_EQ(grid.view()->currentIndex().row(), 0);

    // Moving the dataset moves the view's current row, and a key in the view moves the dataset: Up
    // from row 2 lands on row 1, Kew.
    sources.last();
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(sources.recNo(), 1);
    EXPECT_EQ(title(), QStringLiteral("Kew"));

    QSignalSpy enter(&grid, &DataGrid::enterPressed);
    QSignalSpy doubleClick(&grid, &DataGrid::rowDoubleClicked);
    // Enter reports the current row, 1. The click and double click on row 2 move the dataset there
    // and emit one rowDoubleClicked carrying 2.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    ASSERT_EQ(enter.size(), 1);
    EXPECT_EQ(enter[0][0].toInt(), 1);
    const QRect cell = grid.view()->visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(doubleClick.size(), 1);
    EXPECT_EQ(doubleClick[0][0].toInt(), 2);
    EXPECT_EQ(sources.recNo(), 2);

    // Moving off a row that is being edited saves it, as leaving a row does.
    sources.edit();
    sources.setValue(QStringLiteral("TITLE"), QStringLiteral("Aberdeen archives"));
    // Leaving the edited row posts it, so the dataset is back in Browse and SID 3 holds the new
    // title.
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(sources.state(), Dataset::State::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TITLE FROM src WHERE SID = 3")).toString(),
              QStringLiteral("Aberdeen archives"));
}

TEST_F(DataGridTest, ARightClickOnTheRowsOpensTheGridsMenu) {
    addRows({"Book|Bath parish"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.show();
    QMenu first, second;
    first.addAction(QStringLiteral("Open"));
    second.addAction(QStringLiteral("Select"));
    grid.setContextMenu(&first);
    // The context-menu signal is emitted directly at a point on the rows, and the shown menu is
    // hidden again before the test ends.
    grid.setContextMenu(&second); // a grid has one menu; setting it again replaces it
    Q_EMIT grid.view()->customContextMenuRequested({5, 5});
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
    second.hide();
}

TEST_F(DataGridTest, HeaderClicksSortInTheDatabaseAndKeepColumnLayout) {
    addRows({"Book|Bath parish", "Map|Kew", "Census|Aberdeen"});
    openSources({QStringLiteral("SID")});
    DataGrid grid;
    grid.setDataset(&sources);
    grid.resize(600, 300);
    grid.show();
    // Width and hidden state are set before sorting so the test can see that they survive the rows
    // being read again.
    grid.view()->setColumnWidth(grid.model()->columnOf(QStringLiteral("TYPE")), 123);
    grid.setColumnVisible(QStringLiteral("NOTES"), false);

    QHeaderView* header = grid.view()->horizontalHeader();
    // The first click on TITLE orders the Dataset by TITLE ascending, putting Aberdeen first and
    // the indicator on TITLE. A second click on the same section turns the order descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      headerSection(grid, QStringLiteral("TITLE")).center());
    EXPECT_EQ(sources.order(), QStringList{QStringLiteral("TITLE")});
    EXPECT_FALSE(sources.orderDescending());
    EXPECT_EQ(grid.model()->index(0, grid.model()->columnOf(QStringLiteral("TITLE"))).data(),
              QStringLiteral("Aberdeen"));
    EXPECT_EQ(header->sortIndicatorSection(), grid.model()->columnOf(QStringLiteral("TITLE")));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      headerSection(grid, QStringLiteral("TITLE")).center());
    EXPECT_TRUE(sources.orderDescending());
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // The rows were read again; the columns kept their widths and visibility.
    EXPECT_EQ(grid.view()->columnWidth(grid.model()->columnOf(QStringLiteral("TYPE"))), 123);
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("NOTES")));
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("SID")));

    // Sorting saves a pending edit rather than dropping it.
    sources.edit();
    sources.setValue(QStringLiteral("TYPE"), QStringLiteral("Letter"));
    grid.sortByColumn(QStringLiteral("TYPE"), Qt::AscendingOrder);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM src WHERE TYPE = 'Letter'")).toInt(),
              1);
}

TEST_F(DataGridTest, TypingLocatesTheFirstRowStartingWithTheTypedText) {
    addRows(
        {"Book|Bath parish", "Map|Kew gardens", "Book|Bristol", "Map|BRADFORD", "Book|bridges"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setSearchColumn(QStringLiteral("TITLE"));
    grid.show();
    // Rows are in the table's order, where upper case sorts first: BRADFORD, Bath, Bristol...
    QTest::keyClicks(grid.view(), QStringLiteral("br"));
    EXPECT_EQ(title(), QStringLiteral("BRADFORD"));
    QTest::keyClicks(grid.view(), QStringLiteral("i"));
    EXPECT_EQ(title(), QStringLiteral("Bristol"));
    // The view's current row follows the dataset's record number after a search moves it.
    EXPECT_EQ(grid.view()->currentIndex().row(), sources.recNo());
    // A letter no row continues with is dropped; the next one carries on from "bri".
    QTest::keyClicks(grid.view(), QStringLiteral("xd"));
    // x matches nothing and is dropped, leaving "bri", so d makes "brid" and finds bridges.
    EXPECT_EQ(grid.searchText(), QStringLiteral("brid"));
    EXPECT_EQ(title(), QStringLiteral("bridges"));
    // After a pause the typing starts a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(grid.view(), QStringLiteral("K"));
    EXPECT_EQ(title(), QStringLiteral("Kew gardens"));
    EXPECT_EQ(grid.searchText(), QStringLiteral("K"));
}

TEST_F(DataGridTest, GroupingOrdersByTheColumnAndPaintsABandWhereTheValueChanges) {
    addRows({"Map|Kew", "Book|Bath", "Map|Aberdeen", "Census|1851 Bath", "Book|Wells"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.resize(500, 300);
    grid.show();
    grid.setGroupBoxVisible(true);
    // The field name is matched regardless of case and stored as TYPE. Grouping puts the group
    // column first in the order, ahead of the previous TITLE, and hides that column.
    grid.setGroupColumn(QStringLiteral("type"));
    EXPECT_EQ(grid.groupColumn(), QStringLiteral("TYPE"));
    EXPECT_EQ(sources.order(), (QStringList{QStringLiteral("TYPE"), QStringLiteral("TITLE")}));
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("TYPE")));
    // Book: Bath, Wells; Census: 1851 Bath; Map: Aberdeen, Kew.
    const std::vector<bool> starts{true, false, true, true, false};
    // A row starts a group when its TYPE differs from the row above, and row 0 starts the first
    // group.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid.isGroupStart(row), starts[std::size_t(row)]) << row;
    // The caption joins the column's caption, " : " and the row's value.
    EXPECT_EQ(grid.groupCaption(2), QStringLiteral("Source Type : Census"));
    (void)grid.grab(); // painting gives the rows in sight their heights
    QHeaderView* rows = grid.view()->verticalHeader();
    // A group's first row is twice the base height to make room for the band; other rows keep the
    // base height.
    EXPECT_EQ(rows->sectionSize(0), 2 * grid.baseRowHeight());
    EXPECT_EQ(rows->sectionSize(1), grid.baseRowHeight());

    // A sort keeps the grouping first.
    grid.sortByColumn(QStringLiteral("TITLE"), Qt::DescendingOrder);
    EXPECT_EQ(sources.order(), (QStringList{QStringLiteral("TYPE"), QStringLiteral("TITLE")}));
    EXPECT_EQ(grid.model()->index(0, grid.model()->columnOf(QStringLiteral("TITLE"))).data(),
              QStringLiteral("Kew"));

    // Clearing the group column removes TYPE from the order, shows the column again and returns
    // rows to the base height.
    grid.setGroupColumn({});
    EXPECT_EQ(sources.order(), QStringList{QStringLiteral("TITLE")});
    EXPECT_TRUE(grid.isColumnVisible(QStringLiteral("TYPE")));
    EXPECT_FALSE(grid.isGroupStart(0));
    EXPECT_EQ(rows->sectionSize(0), grid.baseRowHeight());
}

TEST_F(DataGridTest, LargeListsAreNeverReadWholeByGroupingPreviewOrSearch) {
    constexpr int count = 20000;
    addManyRows(count);
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setPreviewField(QStringLiteral("NOTES"), 2);
    grid.resize(700, 500);
    grid.show();
    // Counts rows read by statements containing the given text. The first paint must read some
    // rows but no more than 256 of the 20000.
    RowReadCounter counter(db, " t.rowid IN (");
    (void)grid.grab();
    const int firstScreen = counter.rowsRead();
    EXPECT_GT(firstScreen, 0);
    EXPECT_LE(firstScreen, 256);

    // Resets the counter, runs one step, repaints, and returns the rows that the step and its
    // paint read.
    const auto stepReads = [&](const std::function<void()>& step) {
        counter.reset();
        step();
        (void)grid.grab();
        return counter.rowsRead();
    };
    EXPECT_LE(stepReads([&] { grid.setGroupColumn(QStringLiteral("TYPE")); }), 256);
    EXPECT_LE(stepReads([&] { grid.setPreviewVisible(true); }), 256);
    // Once the remaining rows have been read without a paint, the last row has the height
    // rowHeightFor(-1) gives and row 0 has its NOTES preview.
    ASSERT_TRUE(idleUntilAllRowsRead(sources));
    EXPECT_EQ(grid.view()->verticalHeader()->sectionSize(count - 1), grid.rowHeightFor(-1));
    EXPECT_TRUE(grid.previewText(0).startsWith(QStringLiteral("Notes of source")));
    EXPECT_LE(stepReads([&] { grid.view()->scrollToBottom(); }), 256);
    // The search looks across all 20000 rows, case-insensitively, yet must stay within 256 rows
    // read, as must the filter below.
    EXPECT_LE(stepReads([&] { grid.incrementalSearch(QStringLiteral("title 1999")); }), 256);
    // Grouped by type, so the first of the type 0 titles comes first.
    EXPECT_EQ(title(), QStringLiteral("Title 19990"));
    EXPECT_LE(stepReads([&] {
                  grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("title 123"));
              }),
              256);
    EXPECT_EQ(sources.recordCount(), 111); // 123, 1230 to 1239, 12300 to 12399
}

TEST_F(DataGridTest, FilterPanelAddsItsConditionToTheWindowsFilterAndGivesItBack) {
    addRows({"Book|O'Brien letters", "Book|Ørsted papers", "Map|O'Brien estate", "Book|Bath",
             "Book|Odd [copy]? file"});
    openSources();
    // The window's own filter keeps TYPE equal to Book; panel conditions are added to it, so Map
    // rows never match.
    sources.setFilter(Filter::equals(QStringLiteral("TYPE"), QStringLiteral("Book")));
    sources.setFiltered(true);
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setFilterPanelVisible(true);

    // Text without * matches titles starting with it, ignoring case, so o'b finds O'Brien letters
    // with the quote taken literally.
    grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("o'b"));
    ASSERT_EQ(sources.recordCount(), 1);
    EXPECT_EQ(title(), QStringLiteral("O'Brien letters"));
    // Case is ignored for Ø as well. A trailing * still matches from the start, while a leading *
    // allows any text before.
    grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("øRSTED*"));
    EXPECT_EQ(sources.recordCount(), 1);
    grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("*papers"));
    EXPECT_EQ(title(), QStringLiteral("Ørsted papers"));
    // GLOB's own special characters other than * match themselves.
    grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("*[copy]?"));
    EXPECT_EQ(sources.recordCount(), 1);
    // ? matches only itself, so b?th does not find Bath.
    grid.setColumnFilter(QStringLiteral("TITLE"), QStringLiteral("b?th"));
    EXPECT_EQ(sources.recordCount(), 0);

    // Typed into the panel and applied with Enter.
    auto* column = grid.findChild<QComboBox*>();
    auto* text = grid.findChild<QLineEdit*>();
    ASSERT_TRUE(column && text);
    // The panel's combo box lists field captions, so the column is chosen as Title; Enter then
    // applies the typed "ba".
    column->setCurrentIndex(column->findText(QStringLiteral("Title")));
    text->clear();
    QTest::keyClicks(text, QStringLiteral("ba"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(sources.recordCount(), 1);
    EXPECT_EQ(title(), QStringLiteral("Bath"));

    // Hiding the panel gives the window's filter back.
    grid.toggleFilterPanel();
    EXPECT_EQ(grid.filterPanelAction()->text(), QStringLiteral("Filter Panel On"));
    EXPECT_EQ(sources.recordCount(), 4);
    EXPECT_TRUE(sources.filtered());
    EXPECT_EQ(sources.filter().values, QVariantList{QStringLiteral("Book")});
}

TEST_F(DataGridTest, TogglesSwapTheirCaptions) {
    addRows({"Book|Bath"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setPreviewField(QStringLiteral("NOTES"));
    grid.setPreviewCaptions(QStringLiteral("Show Details"), QStringLiteral("Hide Details"));
    struct Case {
        QAction* action;
        QString before;
        QString after;
    };
    // Each toggle starts with its first caption and swaps on every trigger; the preview captions
    // are the ones set above.
    const std::vector<Case> cases{
        {grid.groupBoxAction(), QStringLiteral("Show Group Box"), QStringLiteral("Hide Group Box")},
        {grid.cellSelectionAction(), QStringLiteral("Enable Cell Selection"),
         QStringLiteral("Disable Cell Selection")},
        {grid.filterPanelAction(), QStringLiteral("Filter Panel On"),
         QStringLiteral("Filter Panel Off")},
        {grid.previewAction(), QStringLiteral("Show Details"), QStringLiteral("Hide Details")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->text(), c.before);
        c.action->trigger();
        EXPECT_EQ(c.action->text(), c.after);
    }
    EXPECT_TRUE(grid.groupBoxVisible());
    EXPECT_TRUE(grid.filterPanelVisible());
    EXPECT_TRUE(grid.previewVisible());
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("NOTES"))); // shown as the preview
    // Cell selection switches the view to extended selection of single cells; turning it off
    // returns to one row at a time.
    EXPECT_EQ(grid.view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectItems);
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_EQ(c.action->text(), c.before);
    }
    EXPECT_EQ(grid.view()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(DataGridTest, CellSelectionCopiesTheSelectedCells) {
    addRows({"Book|Bath", "Map|Kew", "Census|Wells"});
    openSources({QStringLiteral("SID")});
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setCellSelection(true);
    QItemSelectionModel* selection = grid.view()->selectionModel();
    const auto cell = [&](int row, const char* field) {
        return grid.model()->index(row, grid.model()->columnOf(QString::fromLatin1(field)));
    };
    // A rectangle from row 0 TYPE to row 1 TITLE; selectedText joins cells with tabs and rows with
    // newlines.
    selection->select(QItemSelection(cell(0, "TYPE"), cell(1, "TITLE")),
                      QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(grid.selectedText(), QStringLiteral("Book\tBath\nMap\tKew"));
}

TEST_F(DataGridTest, HeaderMenuShowsAndHidesColumnsButNotFixedOnes) {
    addRows({"Book|Bath"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setFixedColumns({QStringLiteral("NOTES")});
    // The menu lists every field except the fixed NOTES, each checked by its visibility;
    // triggering an entry toggles that column.
    std::unique_ptr<QMenu> menu(grid.createHeaderMenu(0));
    QStringList captions;
    QAction* sid = nullptr;
    for (QAction* action : menu->actions()) {
        captions << action->text();
        if (action->text() == QStringLiteral("SID"))
            sid = action;
    }
    EXPECT_EQ(captions, (QStringList{"SID", "Source Type", "Title", "On File"}));
    ASSERT_NE(sid, nullptr);
    EXPECT_FALSE(sid->isChecked());
    sid->trigger();
    EXPECT_TRUE(grid.isColumnVisible(QStringLiteral("SID")));

    // With the group-by box shown, the menu also groups by the column it was opened on.
    grid.setGroupBoxVisible(true);
    menu.reset(grid.createHeaderMenu(grid.model()->columnOf(QStringLiteral("TYPE"))));
    // The grouping entry is the menu's last action and groups by the column the menu was opened
    // on, TYPE.
    menu->actions().last()->trigger();
    EXPECT_EQ(grid.groupColumn(), QStringLiteral("TYPE"));
}

TEST_F(DataGridTest, SystemSettingsSetLinesBandsHintsAndTheTypeColumnsGrouping) {
    addRows({"Book|Bath", "Map|Kew"});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setTypeColumn(QStringLiteral("TYPE"));
    grid.setHint(QStringLiteral("Double click on row to select or press right mouse button for "
                                "options"));
    const QColor ownGroupBoxColor = grid.groupBoxColor();
    SystemSettingsValues settings;
    // GridLine 0 hides the lines and GridStyle 1 turns on alternating colours. ShowHint 0 clears
    // the tooltip, GroupLists 1 groups by the type column and hides it, and GroupBoxColor sets the
    // group box colour.
    settings.GridLine = 0;
    settings.GridStyle = 1;
    settings.ShowHint = 0;
    settings.GroupLists = 1;
    settings.GroupBoxColor = QStringLiteral("#000080");
    grid.applySettings(settings);
    EXPECT_EQ(grid.groupBoxColor(), QColor(0, 0, 0x80));
    EXPECT_FALSE(grid.view()->showGrid());
    EXPECT_TRUE(grid.view()->alternatingRowColors());
    EXPECT_TRUE(grid.view()->toolTip().isEmpty());
    EXPECT_EQ(grid.groupColumn(), QStringLiteral("TYPE"));
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("TYPE")));

    // Fresh settings with no colour set give the grid back its own colour, and the opposite
    // switches undo each setting.
    settings = SystemSettingsValues{};
    settings.GridLine = 1;
    settings.GridStyle = 0;
    settings.ShowHint = 1;
    settings.GroupLists = 0;
    grid.applySettings(settings);
    EXPECT_EQ(grid.groupBoxColor(), ownGroupBoxColor);
    EXPECT_TRUE(grid.view()->showGrid());
    EXPECT_FALSE(grid.view()->alternatingRowColors());
    EXPECT_FALSE(grid.view()->toolTip().isEmpty());
    EXPECT_TRUE(grid.groupColumn().isEmpty());
    EXPECT_TRUE(grid.isColumnVisible(QStringLiteral("TYPE")));
}

TEST_F(DataGridTest, AQueryGetsItsColumnsWhenItRunsAndPreviewsItsText) {
    addRows({"Letter|To the vicar|Asked for the 1841 baptisms", "Call|Kew|Rang the archive",
             "Letter|Bath|Wrote again"});
    Dataset query(db, QStringLiteral("dqViewCor"));
    query.setSql(QStringLiteral("SELECT SID AS Item, TYPE AS Type, TITLE AS Name, NOTES AS "
                                "Detail FROM src"));
    query.setHiddenFields({QStringLiteral("Item")});
    DataGrid grid;
    grid.setDataset(&query);
    // A query has no columns until it runs; opening it gives the model its four aliased columns,
    // with Item hidden.
    EXPECT_EQ(grid.model()->columnCount(), 0);
    query.open();
    EXPECT_EQ(grid.model()->columnCount(), 4);
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("Item")));
    EXPECT_TRUE(grid.isColumnVisible(QStringLiteral("Detail")));
    grid.setPreviewField(QStringLiteral("Detail"), 10);
    // Turning the preview on hides Detail and shows its text under each row, adding the preview
    // height to the row's base height.
    grid.togglePreview();
    EXPECT_FALSE(grid.isColumnVisible(QStringLiteral("Detail")));
    EXPECT_EQ(grid.previewText(0), QStringLiteral("Asked for the 1841 baptisms"));
    EXPECT_EQ(grid.view()->verticalHeader()->sectionSize(0),
              grid.baseRowHeight() + grid.previewHeight(0));
}

TEST_F(DataGridTest, APreviewIsAsTallAsItsTextUpToItsLineLimit) {
    const QString paragraph = QStringLiteral("Searched the registers of St Mary for baptisms.");
    addRows({QStringLiteral("Letter|A|Wrote to the vicar"),
             QStringLiteral("Letter|B|Wrote to the vicar\nand to the clerk"),
             QStringLiteral("Letter|C|") + QStringList(60, paragraph).join(QLatin1Char(' ')),
             QStringLiteral("Letter|D|")});
    openSources();
    DataGrid grid;
    grid.setDataset(&sources);
    grid.setPreviewField(QStringLiteral("NOTES"), 10);
    grid.resize(700, 700);
    grid.show();
    grid.setPreviewVisible(true);
    (void)grid.grab();
    // Heights are measured in lines of the view's font. One line plus padding comes first, each
    // extra text line adds a line, and the limit of 10 caps the long text at nine lines more than
    // one.
    const int line = grid.view()->fontMetrics().lineSpacing();
    const int oneLine = grid.previewHeight(0);
    EXPECT_GT(oneLine, line);
    EXPECT_LT(oneLine, 2 * line);
    EXPECT_EQ(grid.previewHeight(1), oneLine + line);
    EXPECT_EQ(grid.previewHeight(2), oneLine + 9 * line); // the limit
    EXPECT_EQ(grid.previewHeight(3), 0);                  // no text
    // The rows in sight are given those heights.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid.view()->rowHeight(row), grid.baseRowHeight() + grid.previewHeight(row))
            << row;
}

TEST_F(DataGridTest, AQuerySortsGroupsAndFiltersByReadingItsResultAgain) {
    addRows({"Letter|To the vicar", "Call|Kew", "Letter|Bath", "Visit|Taunton"});
    Dataset query(db, QStringLiteral("dqViewCor"));
    // The bound parameter 0 lets every row through; sorting, grouping and filtering rerun the
    // query rather than rearranging rows in the view.
    query.setSql(QStringLiteral("SELECT TYPE AS Type, TITLE AS Name FROM src WHERE SID > ?"), {0});
    query.open();
    DataGrid grid;
    grid.setDataset(&query);
    const auto names = [&query] {
        QStringList result;
        for (int row = 0; row < query.recordCount(); ++row)
            result << query.valueAt(row, query.fieldIndex(QStringLiteral("Name"))).toString();
        return result.join(QLatin1Char(','));
    };
    // Header sections stay clickable for a query as they do for a table.
    EXPECT_TRUE(grid.view()->horizontalHeader()->sectionsClickable());
    grid.sortByColumn(QStringLiteral("Name"), Qt::AscendingOrder);
    EXPECT_EQ(names(), QStringLiteral("Bath,Kew,Taunton,To the vicar"));
    grid.setGroupColumn(QStringLiteral("Type"));
    // Grouping by Type keeps Name as the second key: Call with Kew, Letter with Bath and To the
    // vicar, then Visit with Taunton.
    EXPECT_EQ(names(), QStringLiteral("Kew,Bath,To the vicar,Taunton"));
    EXPECT_TRUE(grid.isGroupStart(1));
    EXPECT_FALSE(grid.isGroupStart(2));
    // t* keeps names starting with t in either case, and an empty text removes the condition.
    grid.setColumnFilter(QStringLiteral("Name"), QStringLiteral("t*"));
    EXPECT_EQ(names(), QStringLiteral("To the vicar,Taunton"));
    grid.setColumnFilter(QStringLiteral("Name"), QString());
    EXPECT_EQ(query.recordCount(), 4);
}

} // namespace
