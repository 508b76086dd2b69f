/*
 * Drives the Notebook Manager panel of the main window through its line edit, actions and grid
 * signal, then checks the configuration dataset, the shared state and the messages recorded. Each
 * test first shows the manager module, then takes the panel from the window and acts on it.
 * listedNames reads the Name column of dm.tbConfig in the dataset's current row order, so it shows
 * the order in which the panel lists the Notebooks.
 */
#include "shell/NotebookManagerPanel.h"
#include "shell/NotebookOperations.h"
#include "shell/fMain.h"
#include "store/DatasetModel.h"
#include "support/MainWindowFixture.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class NotebookManagerPanelTest : public MainWindowFixture {
protected:
    // The main form is shown before any test body runs, so ShowModule always acts on a window that
    // is already visible.
    void SetUp() override { start().FormShow(); }

    QStringList listedNames() {
        QStringList names;
        // The rows are read through the dataset and not through SQL, so the result keeps the order
        // the panel displays; the Name field index is looked up again for each row.
        Dataset& config = *dm.tbConfig;
        for (int row = 0; row < config.recordCount(); ++row)
            names << config.valueAt(row, config.fieldIndex(QStringLiteral("Name"))).toString();
        return names;
    }
};

TEST_F(NotebookManagerPanelTest, CreateFromTheBoxListsTheNotebookByName) {
    window->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *window->notebookManager();
    EXPECT_TRUE(window->NotebookManagerBar->isVisibleTo(window.get()));
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction); // the module stays behind the panel
    // The names are created in reverse alphabetical order, so the expected list can only match if
    // the panel sorts by name rather than by order of creation.
    for (const char* name : {"Whitcombe family", "Adams of Bath"}) {
        panel.edNewNotebook->setText(QString::fromLatin1(name));
        panel.NBMCreate->trigger();
    }
    EXPECT_EQ(listedNames(), (QStringList{"Adams of Bath", "Whitcombe family"}));
    // The entry box is cleared after each Create, ready for the next name.
    EXPECT_TRUE(panel.edNewNotebook->text().isEmpty());
    EXPECT_EQ(panel.gvNotebooks->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Available Notebooks"));
}

TEST_F(NotebookManagerPanelTest, DoubleClickOpensTheFocusedNotebook) {
    dm.RunSQL(QStringLiteral("INSERT INTO pelcfg (NAME, COUNTER, SNSUBJECT) VALUES "
                             "('Whitcombe family', 0, 'Topic'), ('Adams of Bath', 0, '')"));
    window->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *window->notebookManager();
    // Sorted by name, both the dataset's last row and grid row 1 are "Whitcombe family", whose
    // snSubject of 'Topic' becomes the subject label once it is opened.
    dm.tbConfig->last();
    Q_EMIT panel.gvNotebooks->rowDoubleClicked(1);
    EXPECT_EQ(state.ActiveNotebookName, QStringLiteral("Whitcombe family"));
    EXPECT_EQ(state.NotebookLabelSubject, QStringLiteral("Topic"));
    EXPECT_EQ(state.ActiveModule, TfmMain::Notebook);
}

TEST_F(NotebookManagerPanelTest, CommandsOnAnEmptyListReportNoRecords) {
    window->ShowModule(TfmMain::NotebookManager);
    NotebookManagerPanel& panel = *window->notebookManager();
    // Each of the five actions is triggered while no Notebook is listed, and each must answer with
    // its own message, which gives a count of five.
    for (QAction* action : {panel.NBMDelete, panel.NBMRename, panel.NBMDefaultSet,
                            panel.NBMDefaultClear, panel.NBMPreferences})
        action->trigger();
    ASSERT_EQ(ui.messages().size(), 5u);
    for (const MessageRequest& m : ui.messages())
        EXPECT_EQ(m.caption, QStringLiteral("Search Result"));
    // The grid stays hidden while there is nothing to list.
    EXPECT_FALSE(panel.gvNotebooks->isVisibleTo(&panel));
}

} // namespace
