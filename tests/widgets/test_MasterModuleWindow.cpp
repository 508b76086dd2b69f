/*
 * Tests MasterModuleWindow through a module with two list pages, a plain detail page, an Edit menu
 * and a search box. The constructor names the main parts, and the pages are numbered in the order
 * addPage adds them. Showing a page sets the header to the module's title plus that page's
 * caption. It also points the record navigator at the page's list, or hides the navigator when the
 * page has none. Other tests check the order of the tool bar, that Enter and Go both trigger the
 * search, the search history, and that grid settings reach every list and the navigation bar.
 */
#include "store/AppState.h"
#include "store/Dataset.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/ListPage.h"
#include "widgets/MasterModuleWindow.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A module of two lists and a detail page, with an Edit menu and a search run by its Go button.
class SourcesModule : public MasterModuleWindow {
public:
    // The test finds "pcSources" as the stacked widget, and "srcNavigator" as the last tool bar
    // entry.
    SourcesModule(Dataset& sources, Dataset& repositories)
        : MasterModuleWindow(QStringLiteral("Sources"),
                             {"SRCNavBar", "pcSources", "tbSources", "srcNavigator"}, nullptr)
        , sourceList(new ListPage({.name = "gvSources", .dataset = &sources}))
        , repositoryList(new ListPage({.name = "gvRepositories", .dataset = &repositories})) {
        // The third argument is the list the navigator drives on that page; the detail page passes
        // nullptr, so the navigator hides there.
        addPage(sourceList, QStringLiteral(" : Sources"), sourceList);
        addPage(repositoryList, QStringLiteral(" : Repositories"), repositoryList);
        addPage(new QLabel, QStringLiteral(" : Source Detail"), nullptr);
        search.setObjectName(QStringLiteral("SearchSources"));
        // This puts a "Search for " label, the box and a button with the action's "Go" text on the
        // tool bar.
        addSearchBox("Searchbox", &search);
        // Added after the search box, and still ahead of it.
        addToolMenu("mbEdit", QStringLiteral("Edit   "), {&add, nullptr, &remove});
    }

    using MasterModuleWindow::applyGridSettings;
    using MasterModuleWindow::setSearchHistory;

    QAction search{QStringLiteral("Go")};
    QAction add{QStringLiteral("&New")};
    QAction remove{QStringLiteral("&Delete")};
    ListPage* sourceList;
    ListPage* repositoryList;

protected:
    // The header is this text followed by the page caption, so "Sources " and " : Sources" give
    // "Sources  : Sources" with two spaces.
    QString headerTitle() const override { return QStringLiteral("Sources "); }
};

class MasterModuleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral("CREATE TABLE src (SID INTEGER PRIMARY KEY, TITLE VARCHAR(80))"));
        db.exec(QStringLiteral("CREATE TABLE rep (RID INTEGER PRIMARY KEY, NAME VARCHAR(80))"));
        sources.setTable(QStringLiteral("src"));
        repositories.setTable(QStringLiteral("rep"));
        sources.open();
        repositories.open();
    }

    // What the tool bar shows in order: captions of buttons and labels, "|" for a separator.
    static QStringList toolBarEntries(QToolBar& bar) {
        QStringList entries;
        for (QAction* action : bar.actions()) {
            QWidget* widget = bar.widgetForAction(action);
            if (action->isSeparator())
                entries << QStringLiteral("|");
            else if (auto* button = qobject_cast<QToolButton*>(widget))
                entries << button->text();
            else if (auto* label = qobject_cast<QLabel*>(widget))
                entries << label->text();
            else
                entries << widget->objectName();
        }
        return entries;
    }

    TempDir dir;
    Database db;
    Dataset sources{db, QStringLiteral("tbSources")};
    Dataset repositories{db, QStringLiteral("tbRepositories")};
    ScriptedInteraction ui;
};

TEST_F(MasterModuleWindowTest, EachPageSetsTheHeaderAndTheNavigatorDrivesItsList) {
    SourcesModule window(sources, repositories);
    EXPECT_NE(window.findChild<QStackedWidget*>(QStringLiteral("pcSources")), nullptr);
    // Pages are visited as 1, 2, 0, so every step changes page and the last one shows the
    // navigator again after the detail page hid it.
    const struct {
        int page;
        const char* header;
        Dataset* driven;
    } cases[] = {{1, "Sources  : Repositories", &repositories},
                 {2, "Sources  : Source Detail", nullptr},
                 {0, "Sources  : Sources", &sources}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        window.showPage(c.page);
        EXPECT_EQ(window.currentPage(), c.page);
        EXPECT_EQ(window.header()->text(), QString::fromLatin1(c.header));
        EXPECT_EQ(window.navigator()->isHidden(), c.driven == nullptr);
        if (c.driven) {
            EXPECT_EQ(window.navigator()->dataset(), c.driven);
        }
    }
}

TEST_F(MasterModuleWindowTest, TheToolBarKeepsMenusFirstAndTheNavigatorLast) {
    SourcesModule window(sources, repositories);
    // The nullptr in the Edit menu's actions becomes its separator, the second of its three
    // entries.
    EXPECT_EQ(toolBarEntries(*window.toolBar()),
              (QStringList{"Edit   ", "|", "Search for ", "Searchbox", "Go", "|", "srcNavigator"}));
    auto* edit = window.findChild<QMenu*>(QStringLiteral("mbEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->actions().size(), 3);
    EXPECT_TRUE(edit->actions()[1]->isSeparator());
    EXPECT_EQ(window.navigator()->visibleButtons(), RecordNavigator::movementButtons());
}

// Enter reaches the box and then its line edit; it searches once either way.
TEST_F(MasterModuleWindowTest, EnterAndGoSearchAndTheHistoryKeepsTheTypedText) {
    SourcesModule window(sources, repositories);
    window.show();
    QSignalSpy searched(&window.search, &QAction::triggered);
    QTest::keyClicks(window.searchBox()->lineEdit(), QStringLiteral("parish"));
    QTest::keyClick(window.searchBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(searched.size(), 1);
    // Index 4 follows the tool bar entries: "Edit   " 0, separator 1, label 2, box 3, Go 4.
    auto* go = qobject_cast<QToolButton*>(
        window.toolBar()->widgetForAction(window.toolBar()->actions()[4]));
    ASSERT_NE(go, nullptr);
    go->click();
    EXPECT_EQ(searched.size(), 2);

    // After the history is set the box lists both entries, and its current text is still "parish",
    // the text typed earlier.
    window.setSearchHistory({QStringLiteral("census"), QStringLiteral("parish")});
    EXPECT_EQ(window.searchBox()->count(), 2);
    EXPECT_EQ(window.searchBox()->currentText(), QStringLiteral("parish"));
}

TEST_F(MasterModuleWindowTest, GridSettingsReachEveryGridAndTheNavigationBar) {
    SourcesModule window(sources, repositories);
    // GridLine 0 turns grid lines off on both lists, and ShowHint 0 hides the navigation bar's
    // hints. Setting both back to 1 turns them on again.
    SystemSettingsValues settings;
    settings.GridLine = 0;
    settings.ShowHint = 0;
    window.applyGridSettings(settings);
    for (ListPage* grid : {window.sourceList, window.repositoryList})
        EXPECT_FALSE(grid->view()->showGrid()) << grid->objectName().toStdString();
    EXPECT_FALSE(window.navigationBar()->hintsShown());
    settings.GridLine = 1;
    settings.ShowHint = 1;
    window.applyGridSettings(settings);
    EXPECT_TRUE(window.repositoryList->view()->showGrid());
    EXPECT_TRUE(window.navigationBar()->hintsShown());
}

} // namespace
